// The display: live mode, the timer refresh bracket, chart switching and the pictures on screen.
#include <cmath>

#include "abi/HostCallback.h"
#include "graph/ZRGraph2D.h"
#include "graph/math/Angles.h"
#include "tests/wine/common/EffectFixture.h"
#include "tests/wine/common/Pixels.h"

using hostlib::callSlot;

class DisplayFeedInside : public EffectInsideTest {
  protected:
    // One timer tick's worth of refresh, as the dialog receives it.
    static void tick(PlugIn* p) { SendMessageA(p->dialog, WM_TIMER, displayTimerId, 0); }
    // Feeds constant samples until at least one picture is complete.
    static void feed(void* e, double left, double right, int blocks = 4) {
        HostBlock b(512);
        b.fill(left, right);
        for (int i = 0; i < blocks; ++i)
            b.process(e);
    }
};

TEST_F(DisplayFeedInside, StartAndStopSwitchLiveModeAndKeepTheBuffers) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    LumivectorGraph* graphs[4] = {p->graphLR, p->graphMS, p->graphLinear, p->graphCircular};
    for (auto* g : graphs)
        EXPECT_EQ(0, g->seriesCount()); // no display before start
    start(e);
    for (auto* g : graphs) {
        EXPECT_EQ(1, g->liveUpdate);
        ASSERT_EQ(1, g->seriesCount());
        EXPECT_EQ(1024, g->series[0]->capacity);
    }
    EXPECT_EQ(Dot, p->graphLR->series[0]->markerShape);
    EXPECT_EQ(Stem, p->graphCircular->series[0]->markerShape);
    EXPECT_STREQ("CIRCULAR", p->graphCircular->series[0]->name);
    callbacks.clear();
    stop(e);
    for (auto* g : graphs) {
        EXPECT_EQ(0, g->liveUpdate);
        EXPECT_EQ(1, g->seriesCount());
    }
    EXPECT_EQ(0, p->active);
    EXPECT_NE(nullptr, p->signal.leftBuffer);
    // stop ends with one bracketed refresh.
    auto calls = callbacks.records();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(displayBegin, calls[0].code);
    EXPECT_EQ(displayEnd, calls[1].code);
}

TEST_F(DisplayFeedInside, TheTimerRefreshesInBracketsAndReArmsItself) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    start(e);
    callbacks.clear();
    pumpMessages(700); // a little over three periods of 190 ms
    auto calls = callbacks.records();
    size_t pairs = 0;
    for (size_t i = 0; i + 1 < calls.size(); i += 2) {
        EXPECT_EQ(displayBegin, calls[i].code);
        EXPECT_EQ(displayEnd, calls[i + 1].code);
        ++pairs;
    }
    EXPECT_EQ(0u, calls.size() % 2);
    EXPECT_GE(pairs, 2u);
    EXPECT_LE(pairs, 4u);
    stop(e);
    callbacks.clear();
    pumpMessages(400);
    EXPECT_EQ(0u, callbacks.records().size()); // stopped: the timer is gone
}

TEST_F(DisplayFeedInside, SwitchingWhileStoppedShowsTheLastPicture) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    feed(e, 16384, 16384);
    stop(e);
    callbacks.clear();
    setInt(e, 3, PolarCircular);
    EXPECT_TRUE(IsWindowVisible(p->graphCircular->hwnd));
    EXPECT_FALSE(IsWindowVisible(p->graphLR->hwnd));
    const Series* s = p->graphCircular->series[0];
    EXPECT_NEAR(0.0, s->xValues[10], 1e-12); // L = R: angle 0, radius 1 after normalizing
    EXPECT_NEAR(1.0, s->yValues[10], 1e-12);
    EXPECT_EQ(1u, callbacks.count(settingChanged));
    EXPECT_EQ(1u, callbacks.count(displayBegin));
    // The same type again changes and sends nothing.
    callbacks.clear();
    setInt(e, 3, PolarCircular);
    EXPECT_EQ(0u, callbacks.records().size());
}

TEST_F(DisplayFeedInside, BeforeTheFirstStartRefreshesCopyNothingButStillBracket) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    setInt(e, 3, LissajousMS);
    EXPECT_EQ(0, p->graphMS->seriesCount());
    EXPECT_EQ(1u, callbacks.count(displayBegin));
    EXPECT_EQ(1u, callbacks.count(displayEnd));
}

TEST_F(DisplayFeedInside, StopThenStartZeroesEveryPicture) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    feed(e, 20000, -3000);
    stop(e);
    ASSERT_NE(0.0, p->graphLR->series[0]->yValues[0]);
    start(e);
    tick(p);
    const Series* s = p->graphLR->series[0];
    for (int i = 0; i < s->capacity; i += 97) {
        EXPECT_EQ(0.0, s->xValues[i]);
        EXPECT_EQ(0.0, s->yValues[i]);
    }
}

TEST_F(DisplayFeedInside, AMinimisedDialogSendsNoBracket) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    ShowWindow(p->dialog, SW_MINIMIZE);
    pumpMessages();
    RECT client;
    GetClientRect(p->dialog, &client);
    if (client.right > 0 && client.bottom > 0)
        GTEST_SKIP() << "this display keeps a client area when minimised";
    callbacks.clear();
    tick(p);
    EXPECT_EQ(0u, callbacks.count(displayBegin));
    EXPECT_EQ(0u, callbacks.count(displayEnd));
}

TEST_F(DisplayFeedInside, InsideAMoveOrSizeLoopRefreshesCopyButDoNotRedraw) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    tick(p);
    SendMessageA(p->dialog, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_EQ(1, p->panelInSizeMove);
    PixelImage before = grabWindow(p->graphLR->hwnd);
    feed(e, 30000, 30000);
    tick(p);
    EXPECT_NEAR(1.0, p->graphLR->series[0]->yValues[3], 1e-12); // copied
    PixelImage during = grabWindow(p->graphLR->hwnd);
    EXPECT_EQ(before.pixels, during.pixels); // not redrawn
    SendMessageA(p->dialog, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(0, p->panelInSizeMove);
    tick(p);
    EXPECT_NE(before.pixels, grabWindow(p->graphLR->hwnd).pixels);
}

// A constant signal, fed through process and shown by a real timer refresh, lands on the
// pixels its chart maps it to.
TEST_F(DisplayFeedInside, EachChartShowsAConstantSignalWhereItMapsIt) {
    struct Case {
        ChartType chart;
        double left, right; // full scale 1
        double x, y;        // where the chart puts it
    } cases[] = {
        {LissajousLR, 0.5, 0.25, 0.25, 0.5},
        {LissajousMS, 0.5, 0.25, -0.125, 0.375},
        {PolarLinear, 0.5, 0.25, -std::atan2(0.375, -0.125) + pi / 2, std::sqrt((0.25 + 0.0625) / 2)},
        {PolarCircular, 0.5, 0.25, -std::atan2(0.375, -0.125) + pi / 2, std::sqrt((0.25 + 0.0625) / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        void* e = shown();
        ASSERT_NE(nullptr, e);
        PlugIn* p = plug(e);
        setInt(e, 1, 0);      // no normalization
        setDouble(e, 2, 0.0); // no smoothing
        setInt(e, 3, c.chart);
        start(e);
        feed(e, c.left * 32768, c.right * 32768);
        pumpMessages(500); // real timer ticks
        LumivectorGraph* g = p->currentGraph;
        LumivectorGraph* byType[4] = {p->graphLR, p->graphMS, p->graphLinear, p->graphCircular};
        ASSERT_EQ(byType[c.chart], g);
        PixelImage img = grabWindow(g->hwnd);
        double px, py;
        if (g->polar) {
            g->mapPolarPoint(c.x, c.y, px, py);
        } else {
            const IRect& r = g->plotRect;
            px = r.left + (c.x - g->xMin) * (r.right - r.left) / (g->xMax - g->xMin);
            py = r.bottom - (c.y - g->yMin) * (r.bottom - r.top) / (g->yMax - g->yMin);
        }
        const int cx = static_cast<int>(std::floor(px + 0.5)), cy = static_cast<int>(std::floor(py + 0.5));
        EXPECT_GE(img.count(0x00FF00, cx - 1, cy - 1, cx + 2, cy + 2), 1) << "marker at " << cx << "," << cy;
        if (c.chart == PolarLinear) {
            // A stem runs from the point down to the bottom edge.
            const int mid = (cy + g->plotRect.bottom) / 2;
            EXPECT_GE(img.count(0x00FF00, cx - 1, mid - 1, cx + 2, mid + 2), 1);
        }
        // Nothing green far from the point: one sample pair, one marker.
        const int total = img.count(0x00FF00);
        const int nearby = img.count(0x00FF00, cx - 8, cy - 8, cx + 9, cy + 9);
        if (c.chart == LissajousLR || c.chart == LissajousMS) {
            EXPECT_EQ(total, nearby);
        }
        stop(e);
        unload(e);
    }
}

// Blocks of a sine at amplitude (full scale 1) and radian step.
static void feedSine(void* e, double amplitude, double step, int blocks, double& phase) {
    HostBlock b(512);
    for (int k = 0; k < blocks; ++k) {
        for (int i = 0; i < 512; ++i, phase += step) {
            b.left[i] = amplitude * 32768.0 * std::sin(phase);
            b.right[i] = amplitude * 32768.0 * std::sin(phase + 0.4);
        }
        b.process(e);
    }
}

static double peakOf(const std::vector<double>& v, int from, int to) {
    double p = 0;
    for (int i = from; i < to; ++i)
        p = std::fmax(p, std::fabs(v[i]));
    return p;
}

// The torn picture of old: half of it new raw samples, half the last picture normalized.
TEST_F(DisplayFeedInside, TheLeftRightChartShowsTheLastWholePictureAtOneScale) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    double phase = 0;
    feedSine(e, 0.1, 0.05, 3, phase); // -20 dBFS, normalize on: a picture and a half
    tick(p);
    const Series* s = p->graphLR->series[0];
    ASSERT_EQ(1024, s->capacity);
    EXPECT_NEAR(1.0, std::fmax(peakOf(s->yValues, 0, 512), peakOf(s->xValues, 0, 512)), 0.02);
    EXPECT_NEAR(1.0, std::fmax(peakOf(s->yValues, 512, 1024), peakOf(s->xValues, 512, 1024)), 0.02);
}

// Mono, then antiphase: the chart changes at the first refresh after the antiphase picture is
// complete, not before.
TEST_F(DisplayFeedInside, AChangeOfSignalShowsAtTheFirstRefreshAfterItsPictureCompletes) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    setDouble(e, 2, 0.0);
    start(e);
    feed(e, 16000, 16000, 2);
    tick(p);
    const Series* s = p->graphLR->series[0];
    EXPECT_EQ(s->xValues[700], s->yValues[700]); // mono: right = left
    feed(e, 16000, -16000, 1);
    tick(p);
    EXPECT_EQ(s->xValues[700], s->yValues[700]); // half an antiphase picture: still the mono one
    feed(e, 16000, -16000, 1);
    tick(p);
    EXPECT_EQ(s->xValues[700], -s->yValues[700]);
}
