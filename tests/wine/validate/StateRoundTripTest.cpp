// A host's save and restore: every registered property read from one instance through
// getParameter and written into a fresh one through setParameter, in any order, before or after
// start, with the window never shown; then the two must read back alike and draw alike.
#include <algorithm>
#include <cstring>
#include <map>

#include "scopehost/hostlib/SlotCall.h"
#include "tests/wine/validate/ProcessChecks.h"
#include "tests/wine/validate/ValidatorFixture.h"

namespace {

// What a host keeps of one property: its index and the bytes getParameter wrote.
struct SavedProperty {
    // save fills this with name first, which a failing getParameter check then prints; restore
    // finds its entry by index alone.
    std::string name;
    int32_t index;
    int32_t size;
    // Room for the widest value, a double; a 4-byte integer uses the first half and the rest stays
    // zero.
    uint8_t bytes[8];
};

struct RoundTripCase {
    const char* what;
    EffectState state;
    // Each row is a permutation of 0 to 3. An index left out would never be restored and would
    // keep the fresh instance's own value.
    int order[4]; // the properties' indices in the order they are restored
    bool restoreAfterStart;
};

const RoundTripCase roundTrips[] = {
    {"the defaults", {1024, 1, 0.6, 0}, {0, 1, 2, 3}, false},
    {"a short picture on the linear polar chart", {256, 0, 0.25, 2}, {3, 2, 1, 0}, false},
    {"a long picture on the circular chart, no smoothing", {8192, 1, 0.0, 3}, {2, 0, 3, 1}, true},
    {"mid/side with a smoothing of many digits and normalize 2",
     {2048, 2, 0.123456789012345, 1},
     {1, 3, 0, 2},
     true},
    {"a count beyond the offered list", {16384, 0, 0.5, 0}, {0, 2, 3, 1}, false},
    {"the shortest offered picture, strong smoothing", {128, 1, 0.9, 0}, {3, 0, 2, 1}, true},
};

// Stands for what a fresh instance holds before any setParameter. The expected settingChanged
// counts rest on it, so it must agree with the effect's own starting values.
const EffectState defaults;

// The index mapping must stay the one that readState and writeState use: 0 samples, 1 normalize, 2
// smoothing, 3 chart type.
bool differsFromDefault(const EffectState& s, int index) {
    switch (index) {
    case 0:
        return s.samples != defaults.samples;
    case 1:
        return s.normalize != defaults.normalize;
    case 2:
        return s.smooth != defaults.smooth;
    default:
        return s.chartType != defaults.chartType;
    }
}

// Every registered property, read as its registered size says.
std::vector<SavedProperty> save(ValidatorInstance& v, const std::vector<HostProperty>& properties) {
    std::vector<SavedProperty> out;
    for (const HostProperty& p : properties) {
        SavedProperty s{p.name, p.index, p.valueSize, {0}};
        // Zeroed for each property, so that a 4-byte answer does not carry bytes of the one read
        // before.
        uint8_t bytes[8] = {0};
        const int32_t answer = hostlib::callSlot<int32_t>(v.effect, hostlib::slotGetParameter, p.index,
                                                          static_cast<void*>(bytes));
        EXPECT_EQ(1, answer) << "getParameter(" << p.index << ") for \"" << p.name << "\" must answer 1";
        std::memcpy(s.bytes, bytes, 8);
        out.push_back(s);
    }
    return out;
}

// The outer loop sets the order and the inner one looks up the entry: {3, 2, 1, 0} sends the chart
// type first and the sample count last. An index without a saved entry is passed over silently.
void restore(ValidatorInstance& v, const std::vector<SavedProperty>& saved, const int (&order)[4]) {
    for (int index : order)
        for (const SavedProperty& s : saved)
            if (s.index == index) {
                // setParameter takes a pointer to writable memory, so it gets a copy; the saved
                // bytes must stay as read, since one save is restored into many instances.
                uint8_t bytes[8];
                std::memcpy(bytes, s.bytes, 8);
                hostlib::callSlot<void>(v.effect, hostlib::slotSetParameter, s.index,
                                        static_cast<void*>(bytes), 0);
            }
}

// Both instances get the same samples, then each shows its next picture.
void feedAlike(ValidatorInstance& a, ValidatorInstance& b, int samples, ProcessChecks& checks) {
    for (ValidatorInstance* v : {&a, &b}) {
        GuardedChannels channels(512);
        // A new signal for each instance, so that the second begins where the first began instead
        // of continuing after it.
        StereoSignal signal(v->fullScale);
        v->announceBlockLength(512);
        // Whole blocks only, so the length is rounded up to a multiple of 512: 8 * 128 = 1024
        // samples take two blocks, 8 * 16384 take 256.
        for (int fed = 0; fed < samples; fed += 512) {
            signal.fill(channels);
            checkedProcess(v->effect, channels, checks);
        }
    }
}

} // namespace

TEST_F(ValidatorTest, StateRestoredIntoAFreshInstanceReadsBackAndDrawsTheSame) {
    for (const RoundTripCase& c : roundTrips) {
        SCOPED_TRACE(std::string(c.what) + ": " + describeState(c.state) +
                     (c.restoreAfterStart ? ", restored after start" : ", restored before start"));
        ValidatorInstance* source = add();
        ValidatorInstance* target = add();
        ASSERT_TRUE(source && target);
        source->writeState(c.state);
        source->start();
        const std::vector<HostProperty> properties = source->properties();
        // Fatal, because with a property missing the restore below would be incomplete and each
        // later comparison would fail for that reason.
        ASSERT_EQ(4u, properties.size()) << "registerProperties must describe the four settings";
        std::vector<SavedProperty> saved = save(*source, properties);
        // Checked before the restore: if the source itself had altered a value, both instances
        // could agree on the wrong one.
        EXPECT_EQ(c.state, source->readState())
            << "the source reads back " << describeState(source->readState());

        if (c.restoreAfterStart) target->start();
        restore(*target, saved, c.order);
        if (!c.restoreAfterStart) target->start();
        EXPECT_FALSE(IsWindowVisible(target->window())) << "the restore must not need the window shown";
        EXPECT_EQ(source->readState(), target->readState())
            << "the restored instance reads back " << describeState(target->readState());
        // The target has received nothing but the restore, so its counts come from that alone. A
        // value equal to the default must give 0 reports, not 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(differsFromDefault(c.state, i) ? 1u : 0u, target->settingChanges(i))
                << "a restored value that differs from the default is reported once through settingChanged, "
                   "property "
                << i;

        // The windows are shown only now, after the state comparison, because the chart can be
        // found and grabbed only while visible.
        showApart(*source, 0);
        showApart(*target, 1);
        ProcessChecks checks;
        feedAlike(*source, *target, 8 * c.state.samples, checks);
        EXPECT_EQ(0u, checks.faults()) << checks.firstFault();
        ASSERT_TRUE(source->waitForPictures()) << "the source showed no picture within 3 s";
        ASSERT_TRUE(target->waitForPictures()) << "the restored instance showed no picture within 3 s";
        const PixelImage a = source->picture(), b = target->picture();
        EXPECT_GT(a.width * a.height, 0) << "no visible chart in the source's window";
        // Images of different sizes give -1 here, so they fail this check too.
        EXPECT_EQ(0, differingPixels(a, b))
            << "the restored instance draws the same samples differently (" << a.width << "x" << a.height
            << " against " << b.width << "x" << b.height << ")";
        // Two blank charts would also be alike; the marker colour proves that something was drawn.
        EXPECT_GT(a.count(0x00FF00), 0) << "the picture shows no markers for a signal at -3 dBFS";
        // Destroys both instances, so the next row starts from fresh ones; source and target must
        // not be used after this.
        instances.clear();
    }
}

TEST_F(ValidatorTest, EveryOrderOfRestoringGivesTheSameState) {
    // All four values must differ from the defaults, since the loop expects exactly one report for
    // each setting.
    const EffectState wanted{2048, 0, 0.35, 3};
    ValidatorInstance* source = add();
    ASSERT_TRUE(source);
    source->writeState(wanted);
    const std::vector<SavedProperty> saved = save(*source, source->properties());
    // Must start in ascending order: next_permutation ends after the last arrangement in sorted
    // order, so a later start would skip some.
    int order[4] = {0, 1, 2, 3};
    int permutation = 0;
    do {
        SCOPED_TRACE("restored in the order " + std::to_string(order[0]) + std::to_string(order[1]) +
                     std::to_string(order[2]) + std::to_string(order[3]));
        ValidatorInstance* target = add();
        ASSERT_TRUE(target);
        // Even passes restore before start and odd ones after it; the same increment counts the
        // passes for the check at the end.
        const bool afterStart = permutation++ % 2 == 1;
        if (afterStart) target->start();
        restore(*target, saved, order);
        if (!afterStart) target->start();
        EXPECT_EQ(wanted, target->readState()) << "read back " << describeState(target->readState());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(1u, target->settingChanges(i))
                << "each restored setting is reported once, property " << i;
        // Removes only this pass's target. The source was added first and stays at the front.
        instances.pop_back();
    } while (std::next_permutation(order, order + 4));
    EXPECT_EQ(24, permutation);
}
