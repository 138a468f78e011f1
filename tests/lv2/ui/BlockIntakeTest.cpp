// A UI that runs apart: the notify port's block messages into the UI's own signal path.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lv2/common/ScopeLv2.h"
#include "lv2/ui/SampleIntake.h"
#include "lv2/ui/UiPorts.h"
#include "scopehost/audio/TestSignals.h"

namespace {

// Ids count from 1, as LV2 keeps 0 for no URID. The map is shared by the block writer and the UI
// under test, so both know each type by the same number.
std::map<std::string, LV2_URID> uris;
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    // An emplace on a known URI inserts nothing and hands back the old entry, so its id never
    // changes: the first URI gets 1, the second 2, and asking for the first again gives 1.
    auto it = uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first;
    return it->second;
}
LV2_URID_Map urisMap = {nullptr, &mapUri};

struct Sent {
    std::vector<std::vector<uint8_t>> events; // each event's atom, header and body
};

// One block as the plug-in writes it, each event as a host hands it to the UI.
Sent blockOf(const float* left, const float* right, uint32_t frames) {
    ScopeUrids ids;
    mapScopeUrids(&urisMap, ids);
    // Atoms need 8-byte alignment. The buffer is static and reused by each call, which is why the
    // events are copied out before returning.
    alignas(8) static uint8_t buffer[notifyBufferBytes];
    auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(buffer);
    // Before the call the size states the room for the sequence's body, as a host sets it for an
    // output port.
    seq->atom.size = sizeof buffer - sizeof(LV2_Atom);
    writeBlockMessages(seq, ids, left, right, frames);
    Sent sent;
    LV2_ATOM_SEQUENCE_FOREACH(seq, ev) {
        // The copy starts at the event's atom and so leaves out the time stamp before it.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&ev->body);
        sent.events.emplace_back(bytes, bytes + sizeof(LV2_Atom) + ev->body.size);
    }
    return sent;
}

struct Ui {
    // The reader stands before the source because the source's initializer takes it; members are
    // built in this order and destroyed in reverse.
    UiAtomReader reader;
    std::unique_ptr<PictureSource> source = makePictureSource(nullptr, nullptr, &urisMap, reader);
    LV2_URID transfer = mapUri(nullptr, LV2_ATOM__eventTransfer);
    // The cast is unchecked and relies on makePictureSource giving a SampleIntake when there is no
    // instance access.
    SampleIntake& intake() { return *static_cast<SampleIntake*>(source.get()); }
    void deliver(const Sent& s) {
        for (const auto& e : s.events)
            reader.read(portNotify, static_cast<uint32_t>(e.size()), transfer, e.data());
    }
};

TEST(BlockIntake, WithoutInstanceAccessThePicturesComeFromTheMessages) {
    Ui ui;
    ASSERT_TRUE(ui.source);
    ui.intake().setSampleCount(128);
    // Without normalizing and smoothing the picture's samples must equal the input bit for bit, so
    // the test can compare exactly.
    ui.intake().setNormalize(false);
    ui.intake().setSmoothing(0.0);
    std::vector<float> l(300), r(300);
    for (size_t i = 0; i < l.size(); ++i) {
        // Multiples of 1/512 are exact in a float and differ for every frame, so a picture shifted
        // by one frame fails; the negated right channel shows up swapped sides.
        l[i] = static_cast<float>(i) / 512.0f;
        r[i] = -l[i];
    }
    ui.deliver(blockOf(l.data(), r.data(), 300));
    EXPECT_EQ(ui.reader.framesRead(), 300u);
    // Two whole pictures: the second, frames 128 to 255, is the latest; the 44 after it wait.
    SignalPath& s = ui.intake().path();
    ASSERT_TRUE(showLatestPicture(s, lissajousStage));
    EXPECT_EQ(s.shownNumber, 2u);
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(s.leftBuffer[i], l[static_cast<size_t>(128 + i)]) << i;
        ASSERT_EQ(s.rightBuffer[i], r[static_cast<size_t>(128 + i)]) << i;
    }
}

TEST(BlockIntake, AMessageTheUiCannotReadChangesNothing) {
    Ui ui;
    // With a count of 4, one accepted message would complete a picture, so the missing picture
    // below proves the rejection.
    ui.intake().setSampleCount(4);
    const float l[4] = {0.5f, 0.5f, 0.5f, 0.5f}, r[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    Sent good = blockOf(l, r, 4);
    ASSERT_EQ(good.events.size(), 1u);
    std::vector<std::vector<uint8_t>> bad;
    // The 8 bytes are the LV2_Atom, whose size field still promises the whole body.
    bad.push_back(std::vector<uint8_t>(good.events[0].begin(), good.events[0].begin() + 8)); // a header alone
    bad.push_back(
        std::vector<uint8_t>(good.events[0].begin(), good.events[0].end() - 8)); // shorter than it says
    std::vector<uint8_t> odd = good.events[0];
    // The type is far above the ids mapUri has given out, so it matches no mapped type.
    reinterpret_cast<LV2_Atom*>(odd.data())->type = 12345; // no object
    bad.push_back(odd);
    for (const auto& e : bad)
        ui.reader.read(portNotify, static_cast<uint32_t>(e.size()), ui.transfer, e.data());
    // The data is the whole good message; the size argument alone makes it unreadable.
    ui.reader.read(portNotify, 4, ui.transfer, good.events[0].data());           // smaller than a header
    ui.reader.read(portNotify + 1, static_cast<uint32_t>(good.events[0].size()), // another port
                   ui.transfer, good.events[0].data());
    ui.reader.read(portNotify, static_cast<uint32_t>(good.events[0].size()), 0,
                   good.events[0].data()); // floats
    EXPECT_EQ(ui.reader.framesRead(), 0u);
    EXPECT_FALSE(showLatestPicture(ui.intake().path(), lissajousStage));
    // The same message now counts its 4 frames, so the zero above came from the changes made to
    // it, and the reader still works after them.
    ui.deliver(good);
    EXPECT_EQ(ui.reader.framesRead(), 4u);
}

TEST(BlockIntake, NoMapNoInstanceNoPictures) {
    UiAtomReader reader;
    EXPECT_FALSE(makePictureSource(nullptr, nullptr, nullptr, reader));
}

} // namespace
