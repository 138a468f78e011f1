// The UI's panel strip as the user works it: what it sends to the host and what it shows.
#include <gtest/gtest.h>

#include "lv2/ui/PanelModel.h"

namespace {

// Where the module's controls sit in its 488 x 459 client area.
constexpr int stripY = 445;
// The presses fit a panel still at its starting size; setClientSize moves controls, so the tests
// that press here don't call it.
constexpr int normalizeX = 20, chartTypeX = 140, smoothingX = 365, samplesX = 430;

// Taking the changes also removes them: a second call returns just what was sent since the first.
std::vector<SettingChange> changesOf(PanelModel& p) {
    return p.takeChanges();
}

void typeText(PanelModel& p, const std::string& text) {
    for (char c : text)
        p.key(KeyOther, std::string(1, c), false);
}

TEST(PanelModel, ControlsKeepTheModulesPlaces) {
    PanelModel p;
    // At 600 x 500 the samples box starts 90 from the right edge and 25 above the bottom, while
    // the normalize button stays 10 from the left.
    p.setClientSize(600, 500);
    const UiRect samples = p.controlRect(SamplesCombo);
    EXPECT_EQ(samples.x, 510);
    EXPECT_EQ(samples.y, 475);
    EXPECT_EQ(p.controlRect(NormalizeButton).x, 10);
    EXPECT_EQ(p.controlRect(SmoothingEdit).x, 460);
}

TEST(PanelModel, NormalizeClickedTwiceSendsBoth) {
    PanelModel p;
    p.press(normalizeX, stripY);
    // The panel starts with normalize on, so the clicks send 0 and then 1. Both must stay queued,
    // though together they change nothing.
    p.press(normalizeX, stripY);
    const std::vector<SettingChange> c = changesOf(p);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].setting, SettingNormalize);
    EXPECT_EQ(c[0].value, 0.0);
    EXPECT_EQ(c[1].value, 1.0);
    EXPECT_TRUE(p.values().normalize);
}

TEST(PanelModel, ChartTypeListOpensUpwardsAndChooses) {
    PanelModel p;
    p.press(chartTypeX, stripY);
    ASSERT_EQ(p.openList(), FocusChartType);
    const UiRect list = p.listRect();
    EXPECT_EQ(list.y + list.height, p.controlRect(ChartTypeCombo).y); // over the chart, not below the window
    // Entries count from 0 and the index is the value sent: entry 3 sends 3.0. The list has to be
    // open before its entry is pressed.
    const UiRect polar = p.listEntryRect(3);
    p.press(polar.x + 5, polar.y + 5);
    EXPECT_EQ(p.openList(), FocusNone);
    const std::vector<SettingChange> c = changesOf(p);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].setting, SettingChartType);
    EXPECT_EQ(c[0].value, 3.0);
}

TEST(PanelModel, ACountTheListDoesNotOfferHasAnEntryOfItsOwn) {
    PanelModel p;
    // The list offers seven counts of its own; 32768 joins them as the eighth, at index 7.
    p.setFromHost(SettingSamples, 32768);
    const std::vector<std::string> entries = p.listEntries(FocusSamples);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries.back(), "32768");
    EXPECT_EQ(p.listSelection(FocusSamples), 7);
    // The extra entry goes in by size, here at index 2, and not simply at the end.
    p.setFromHost(SettingSamples, 300);
    EXPECT_EQ(p.listEntries(FocusSamples)[2], "300");
    // 2048 is on offer already, so the list is back to seven: an extra entry lasts only while its
    // count is the current one.
    p.setFromHost(SettingSamples, 2048);
    EXPECT_EQ(p.listEntries(FocusSamples).size(), 7u);
}

TEST(PanelModel, SamplesListByKeys) {
    PanelModel p;
    p.press(samplesX, stripY); // opens
    p.key(KeyDown, "", false);
    // The arrow in the open list only marks an entry and Return chooses it, so going from 1024 to
    // 2048 sends one change, not two.
    p.key(KeyReturn, "", false);
    std::vector<SettingChange> c = changesOf(p);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].value, 2048.0);
    p.key(KeyUp, "", false); // closed and focused: the arrow moves the selection
    c = changesOf(p);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].value, 1024.0);
}

// The value is compared only when a change is expected; the text shown is checked in every case.
struct TypedCase {
    std::string typed;
    bool sent;
    double value;
    std::string shown;
};

TEST(PanelModel, TheBoxAppliesWhatIsTypedAtReturn) {
    // Values are clamped to 0..1, a comma serves as the decimal point and spaces around the number
    // are dropped. Text that is no number brings back 0.600, and 0.6000 equals the value already
    // set, so neither sends anything.
    const TypedCase cases[] = {
        {"2", true, 1.0, "1.000"},     {"0,25", true, 0.25, "0.250"}, {"abc", false, 0, "0.600"},
        {"", false, 0, "0.600"},       {"-3", true, 0.0, "0.000"},    {"0.6000", false, 0, "0.600"},
        {" 0.5 ", true, 0.5, "0.500"},
    };
    for (const TypedCase& t : cases) {
        // A fresh panel for each case starts again at 0.600, which the unsent cases rely on.
        PanelModel p;
        p.press(smoothingX, stripY);
        p.key(KeyReturn, "", false); // selects the text: the next keys replace it
        // Empties the queue, so the count below covers the typed text alone.
        changesOf(p);
        typeText(p, t.typed);
        p.key(KeyReturn, "", false);
        const std::vector<SettingChange> c = changesOf(p);
        EXPECT_EQ(c.size(), t.sent ? 1u : 0u) << t.typed;
        // EXPECT_EQ carries on after a failure, so the empty check keeps c[0] from being read when
        // nothing was sent.
        if (t.sent && !c.empty()) {
            EXPECT_EQ(c[0].value, t.value) << t.typed;
        }
        EXPECT_EQ(p.smoothingText(), t.shown) << t.typed;
        EXPECT_EQ(p.focus(), FocusSmoothing);
        EXPECT_TRUE(p.textSelected());
    }
}

TEST(PanelModel, LeavingTheBoxAppliesIt) {
    PanelModel p;
    p.press(smoothingX, stripY);
    // A press, unlike Return, leaves the text unselected with the caret at its end: 0.600 loses
    // two digits to become 0.6, and typing 25 makes it 0.625.
    p.key(KeyBackspace, "", false);
    p.key(KeyBackspace, "", false);
    typeText(p, "25");
    EXPECT_TRUE(changesOf(p).empty()); // typing alone changes nothing
    p.press(normalizeX, stripY);
    const std::vector<SettingChange> c = changesOf(p);
    // The box's value goes out before the change of the control that was pressed, so the order of
    // the two matters here.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].setting, SettingSmoothing);
    EXPECT_EQ(c[0].value, 0.625);
    EXPECT_EQ(c[1].setting, SettingNormalize);
}

TEST(PanelModel, WheelStepsTheValueShown) {
    PanelModel p;
    p.wheel(1);
    std::vector<SettingChange> c = changesOf(p);
    ASSERT_EQ(c.size(), 1u);
    // The step is 0.01 from the starting 0.6; the sum is rounded in binary, hence the comparison
    // with a tolerance.
    EXPECT_DOUBLE_EQ(c[0].value, 0.61);
    EXPECT_EQ(p.smoothingText(), "0.610");
    p.setFromHost(SettingSmoothing, 0.0);
    p.wheel(-1); // clamped at 0: no change to send
    EXPECT_TRUE(changesOf(p).empty());
}

TEST(PanelModel, TabRunsRoundTheFourControls) {
    PanelModel p;
    // The first Tab starts from no focus; the fifth entry checks the wrap from the last control to
    // the first.
    const PanelFocus order[] = {FocusNormalize, FocusChartType, FocusSmoothing, FocusSamples, FocusNormalize};
    for (PanelFocus f : order) {
        p.key(KeyTab, "", false);
        EXPECT_EQ(p.focus(), f);
    }
    p.key(KeyTab, "", true); // Shift+Tab goes back
    EXPECT_EQ(p.focus(), FocusSamples);
    // Tabbing passes through the smoothing box, and leaving it with its text unedited must send
    // nothing.
    EXPECT_TRUE(changesOf(p).empty());
}

TEST(PanelModel, HostValuesAreShown) {
    PanelModel p;
    p.setFromHost(SettingNormalize, 0.0f);
    p.setFromHost(SettingSmoothing, 2.0);
    p.setFromHost(SettingChartType, 2.0);
    p.setFromHost(SettingChartType, 9.0); // no such chart: ignored
    p.setFromHost(SettingSamples, 0.0);   // no such count: ignored
    EXPECT_FALSE(p.values().normalize);
    EXPECT_EQ(p.smoothingText(), "1.000");
    EXPECT_EQ(p.values().chartType, 2);
    // 1024 is the starting count, which the ignored 0 left in place.
    EXPECT_EQ(p.values().sampleCount, 1024);
    EXPECT_TRUE(changesOf(p).empty()); // nothing echoed back to the host
}

} // namespace
