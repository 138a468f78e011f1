// Series storage: adding, the capacity cut, the float drawing copies, removal and the draw order.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/wine/common/GraphFixture.h"

using GraphSeries = GraphTest;

TEST_F(GraphSeries, AddedSeriesStartZeroedWithTheGraphsStyle) {
    auto graph = makeGraph();
    // Longer than a stored name can be: 300 characters go in, 255 are kept, and nameLength must
    // report the cut length.
    const std::string longName(300, 'n');
    EXPECT_EQ(0, graph->addSeries(longName.c_str(), 64, 2.5f, Stem));
    ASSERT_EQ(1, graph->seriesCount());
    const Series& s = *graph->series[0];
    EXPECT_EQ(graph.get(), s.graph);
    EXPECT_EQ(std::string(255, 'n'), s.name);
    EXPECT_EQ(255, s.nameLength);
    EXPECT_EQ(64, s.capacity);
    // A new series counts as full from the start: 64 points, all at (0, 0), before any data is
    // stored.
    EXPECT_EQ(64, s.pointCount);
    for (const auto* v : {&s.xValues, &s.yValues})
        EXPECT_EQ(std::vector<double>(64, 0.0), *v);
    for (const auto* v : {&s.xs, &s.ys})
        EXPECT_EQ(std::vector<float>(64, 0.0f), *v);
    EXPECT_EQ(1, s.type); // the graph's plotStyle at creation
    EXPECT_EQ(0, s.zOrder);
    EXPECT_EQ(0xDC00FF00u, s.color);
    EXPECT_EQ(0, s.dashStyle);
    EXPECT_FLOAT_EQ(2.5f, s.lineWidth);
    EXPECT_EQ(Stem, s.markerShape);

    // Changes the style with one series already present, so the checks below cover both an old
    // series and one added afterwards.
    graph->setPointStyle();
    graph->addSeries("second", 8, 1.0f, Dot);
    EXPECT_EQ(pointPlotStyle, graph->plotStyle);
    EXPECT_EQ(pointPlotStyle, graph->series[0]->type); // existing series follow
    EXPECT_EQ(pointPlotStyle, graph->series[1]->type); // new ones start with it
}

// The graph and its series are shared by all cases. Each case first overwrites the full capacity,
// then stores c.count points and looks for the border between new and old values.
TEST_F(GraphSeries, StoringCutsTheCountToTheCapacityAndKeepsLaterPoints) {
    struct Case {
        const char* name;
        int count;
        int stored;
    };
    const Case cases[] = {
        {"twice the capacity", 8192, 4096},
        {"exactly the capacity", 4096, 4096},
        {"fewer than the capacity", 100, 100},
        {"none", 0, 0},
        {"negative", -5, 0},
    };
    auto graph = makeGraph();
    graph->addSeries("s", 4096, 1.0f, Dot);
    // The filler 7.0 can't be mistaken for new data: x values end in .5 and y values are negative.
    std::vector<double> x(8192), y(8192), old(4096, 7.0);
    for (int i = 0; i < 8192; ++i) {
        x[i] = i + 0.5;
        y[i] = -i - 0.25;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this refill, points left by the 8192 case would pass for freshly stored ones in
        // the shorter cases after it.
        graph->setSeriesData(graph->series[0], 4096, old.data(), old.data());
        EXPECT_EQ(0, graph->setSeriesData(graph->series[0], c.count, x.data(), y.data()));
        const Series& s = *graph->series[0];
        EXPECT_EQ(4096, s.capacity);
        // The count does not shrink to what was stored. After storing 100 points the series still
        // has 4096, with points 100 to 4095 showing the older data.
        EXPECT_EQ(4096, s.pointCount);
        for (int i = 0; i < 4096; ++i) {
            const bool fresh = i < c.stored;
            // Checks the doubles and their float copies together, so a store that updates one pair
            // but not the other fails too.
            if (s.xValues[i] != (fresh ? x[i] : 7.0) || s.yValues[i] != (fresh ? y[i] : 7.0) ||
                s.xs[i] != static_cast<float>(fresh ? x[i] : 7.0) ||
                s.ys[i] != static_cast<float>(fresh ? y[i] : 7.0)) {
                ADD_FAILURE() << "point " << i;
                // One report per case is enough; a wrong border could otherwise produce thousands.
                break;
            }
        }
    }
}

// The conversions themselves are pinned natively; here, which axis gets which.
TEST_F(GraphSeries, DrawingCopiesOfYSaturateAtTheFloatRangeWhileXIsCastPlainly) {
    struct Case {
        const char* name;
        double value;
        float x, y;
    };
    const float inf = INFINITY;
    // FLT_MAX is about 3.4e38, so 1e39 doesn't fit in a float. The x copy becomes infinite, while
    // the y copy stops at the largest finite value with the same sign.
    const Case cases[] = {
        {"ordinary", 0.25, 0.25f, 0.25f},
        {"above the float range", 1e39, inf, FLT_MAX},
        {"below the float range", -1e39, -inf, -FLT_MAX},
    };
    auto graph = makeGraph();
    const int n = sizeof(cases) / sizeof(cases[0]);
    graph->addSeries("s", n + 1, 1.0f, Dot);
    std::vector<double> values;
    for (const Case& c : cases)
        values.push_back(c.value);
    // NaN is not equal to itself, so it can't go through the EXPECT_EQ loop. It takes the extra
    // slot at index n, which is why the capacity is n + 1.
    values.push_back(NAN);
    // The same array serves as x and y, so any difference between the copies comes from the axis.
    graph->setSeriesDataAt(0, values.data(), values.data(), n + 1);
    const Series& s = *graph->series[0];
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].value, s.xValues[i]); // the values themselves are kept as given
        EXPECT_EQ(cases[i].value, s.yValues[i]);
        EXPECT_EQ(cases[i].x, s.xs[i]);
        EXPECT_EQ(cases[i].y, s.ys[i]);
    }
    EXPECT_TRUE(std::isnan(s.xs[n]));
    EXPECT_TRUE(std::isnan(s.ys[n]));
}

TEST_F(GraphSeries, IndicesOutsideTheArrayDoNothing) {
    auto graph = makeGraph();
    EXPECT_EQ(0, graph->removeSeries(0)); // empty graph
    EXPECT_EQ(0, graph->seriesCount());
    EXPECT_TRUE(graph->drawOrder.empty());
    graph->removeAllSeries();

    for (const char* n : {"a", "b", "c"})
        graph->addSeries(n, 4, 1.0f, Dot);
    const double ones[4] = {1, 1, 1, 1};
    // With three series the valid indices are 0 to 2, so -1 and 3 are the nearest misses. 1 << 30
    // is there for arithmetic that wraps: times a 4-byte pointer it is 2^32, which is 0 in 32
    // bits.
    for (int index : {-1, 3, 4, 1 << 30}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(0, graph->removeSeries(index));
        EXPECT_EQ(0, graph->setSeriesDataAt(index, ones, ones, 4));
        ASSERT_EQ(3, graph->seriesCount());
        for (const Series* s : graph->series)
            EXPECT_EQ(0.0, s->xValues[0]);
    }
    // The last valid index must still work, which also shows that the calls above were refused for
    // their index and not for their data.
    graph->setSeriesDataAt(2, ones, ones, 4);
    EXPECT_EQ(1.0, graph->series[2]->yValues[3]);
    EXPECT_EQ(0.0, graph->series[1]->yValues[3]);
}

TEST_F(GraphSeries, RemovalClosesTheGapAndTheDrawOrderFollowsZOrderStably) {
    auto graph = makeGraph();
    for (const char* n : {"a", "b", "c"})
        graph->addSeries(n, 4, 1.0f, Dot);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), graph->drawOrder); // all start at zOrder 0: insertion order

    // Series c moves from index 2 to 1, so the draw order must be renumbered to {0, 1}; a leftover
    // 2 would point past the end.
    graph->removeSeries(1);
    ASSERT_EQ(2, graph->seriesCount());
    EXPECT_STREQ("a", graph->series[0]->name);
    EXPECT_STREQ("c", graph->series[1]->name);
    EXPECT_EQ((std::vector<int>{0, 1}), graph->drawOrder);

    // Writing zOrder directly leaves drawOrder as it was; the new values count from the next
    // rebuild.
    graph->series[0]->zOrder = 5;
    graph->series[1]->zOrder = -1;
    graph->addSeries("d", 4, 1.0f, Dot); // zOrder 0; any add or remove rebuilds the order
    // Set after d was added, so it takes the next add to bring it into the order.
    graph->series[2]->zOrder = 5;
    graph->addSeries("e", 4, 1.0f, Dot);
    // keys: a 5, c -1, d 5, e 0
    EXPECT_EQ((std::vector<int>{1, 3, 0, 2}), graph->drawOrder);
    // Keys run parallel to drawOrder: c (-1), e (0), then a and d, both 5. The tie keeps a before
    // d because a has the lower index.
    EXPECT_EQ((std::vector<int>{-1, 0, 5, 5}), graph->drawOrderKeys);

    graph->removeAllSeries();
    EXPECT_EQ(0, graph->seriesCount());
    EXPECT_TRUE(graph->drawOrder.empty());
    EXPECT_TRUE(graph->drawOrderKeys.empty());
}
