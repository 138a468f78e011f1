/*
 * Checks stereo blocks sent as LV2 atom messages and control port floats turned into settings. The
 * message tests follow one path: a host-like map supplies the ids, writeBlockMessages packs left
 * and right into a sequence buffer, and readBlockMessage gives the interleaved frames back. Writer
 * and reader must be given the same mapped ids, as atom types and keys are told apart by them. One
 * valid message is also damaged field by field to see that the reader refuses it.
 */
#include "lv2/common/ScopeLv2.h"

#include <gtest/gtest.h>
#include <lv2/atom/util.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// A map as a host keeps one: each URI its own number from 1 up.
struct TestMap {
    std::map<std::string, LV2_URID> ids;
    // The map struct takes a C function pointer, so the lambda captures nothing and reaches the
    // ids through the handle. That handle is this object's address; a copy of a TestMap would
    // still hand out ids from the original.
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri) {
                         auto& ids = static_cast<TestMap*>(h)->ids;
                         auto at = ids.find(uri);
                         if (at != ids.end()) return at->second;
                         // Numbering starts at 1 because LV2 reserves 0 as no valid URID.
                         const LV2_URID id = static_cast<LV2_URID>(ids.size() + 1);
                         ids[uri] = id;
                         return id;
                     }};
};

// Stands in for the host's side of an output atom port: before the call atom.size holds the room
// available, and the writer replaces it with the size it used. The zero type lets a test see that
// the writer set its own.
struct NotifyBuffer {
    // The extra word rounds up, and it also gives the smallest buffer here, 8 bytes, the 16 bytes
    // that a sequence header occupies in memory.
    explicit NotifyBuffer(uint32_t capacity) : words(capacity / 8 + 1) {
        sequence()->atom.size = capacity;
        sequence()->atom.type = 0;
    }
    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*>(words.data()); }
    std::vector<uint64_t> words; // 8-byte aligned, as hosts give atom buffers
};

// Every event of a sequence as the UI reads it: its time and its frames de-interleaved.
struct ReadBlock {
    int64_t time;
    std::vector<float> left, right;
};

std::vector<ReadBlock> readAll(const LV2_Atom_Sequence* sequence, const ScopeUrids& ids) {
    std::vector<ReadBlock> blocks;
    // The macro steps from event to event by their padded sizes and stops at the size in the
    // sequence header, so the writer must have set both correctly.
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        BlockMessageView view;
        EXPECT_TRUE(readBlockMessage(&event->body, ids, view));
        ReadBlock b{event->time.frames, {}, {}};
        for (uint32_t i = 0; i < view.frames; ++i) {
            // Left samples sit at even places and right ones at odd: frame 3 is at 6 and 7.
            b.left.push_back(view.interleaved[2 * i]);
            b.right.push_back(view.interleaved[2 * i + 1]);
        }
        blocks.push_back(b);
    }
    return blocks;
}

// Gives the bit pattern, since float comparison would call -0 equal to 0 and a NaN unequal to
// itself. memcpy reads it without breaking the aliasing rules.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(ScopeLv2Messages, BlocksArriveWholeInChunksAtTheirFrames) {
    TestMap map;
    ScopeUrids ids;
    ASSERT_TRUE(mapScopeUrids(&map.map, ids));
    EXPECT_FALSE(mapScopeUrids(nullptr, ids));

    // The 16 bytes are the sequence header, so 16 + blockEventBytes(10) holds exactly ten frames.
    // A frame is two floats, 8 bytes, so 7 bytes beyond an empty event hold none, and then no
    // event is written at all.
    const struct {
        uint32_t frames;
        uint32_t capacity;
        uint32_t sent; // frames that fit
        int events;
    } cases[] = {
        {1, notifyBufferBytes, 1, 1},
        {64, notifyBufferBytes, 64, 1},
        {blockMessageFrames, notifyBufferBytes, blockMessageFrames, 1},
        {blockMessageFrames + 1, notifyBufferBytes, blockMessageFrames + 1, 2},
        {8192, notifyBufferBytes, 8192, 4},
        {8193, notifyBufferBytes, 8192, 4},     // a longer block than the port asks room for
        {100, 16 + blockEventBytes(10), 10, 1}, // a short buffer: what fits is sent
        {100, 16 + blockEventBytes(0) + 7, 0, 0},
        {100, 16, 0, 0},
        {0, notifyBufferBytes, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames in " + std::to_string(c.capacity) + " bytes");
        std::vector<float> left(c.frames), right(c.frames);
        for (uint32_t i = 0; i < c.frames; ++i) {
            left[i] = static_cast<float>(std::sin(0.01 * i));
            right[i] = -left[i];
        }
        // The values a picture must not lose or alter on the way.
        if (c.frames > 3) {
            left[0] = -0.0f;
            left[1] = std::numeric_limits<float>::denorm_min();
            right[2] = std::numeric_limits<float>::quiet_NaN();
            right[3] = std::numeric_limits<float>::infinity();
        }
        NotifyBuffer buffer(c.capacity);
        EXPECT_EQ(writeBlockMessages(buffer.sequence(), ids, left.data(), right.data(), c.frames), c.sent);
        EXPECT_EQ(buffer.sequence()->atom.type, ids.atomSequence);
        // atom.size does not count the 8-byte atom header in front of it, while the capacity must
        // cover both.
        EXPECT_LE(buffer.sequence()->atom.size + sizeof(LV2_Atom), c.capacity);
        const std::vector<ReadBlock> blocks = readAll(buffer.sequence(), ids);
        ASSERT_EQ(static_cast<int>(blocks.size()), c.events);
        // Counts frames across all events, so each event's time must equal the number of frames
        // sent before it. With one frame more than a message holds, the second event starts at
        // blockMessageFrames.
        uint32_t at = 0;
        for (const ReadBlock& b : blocks) {
            EXPECT_EQ(b.time, at);
            for (size_t i = 0; i < b.left.size(); ++i, ++at) {
                ASSERT_EQ(bits(b.left[i]), bits(left[at])) << at;
                ASSERT_EQ(bits(b.right[i]), bits(right[at])) << at;
            }
        }
        EXPECT_EQ(at, c.sent);
    }
}

TEST(ScopeLv2Messages, MissingInputsAreZerosAndNothingGoesWithoutRoom) {
    TestMap map;
    ScopeUrids ids;
    mapScopeUrids(&map.map, ids);
    const float left[3] = {0.5f, 0.25f, 1.0f};
    NotifyBuffer buffer(notifyBufferBytes);
    // A null right input must still give a full stereo message, with silence in the right channel.
    ASSERT_EQ(writeBlockMessages(buffer.sequence(), ids, left, nullptr, 3), 3u);
    const std::vector<ReadBlock> blocks = readAll(buffer.sequence(), ids);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].left, std::vector<float>(left, left + 3));
    EXPECT_EQ(blocks[0].right, std::vector<float>(3, 0.0f));

    EXPECT_EQ(writeBlockMessages(nullptr, ids, left, left, 3), 0u);
    // 8 bytes are less than the 16-byte sequence header, so the writer cannot even start a
    // sequence.
    NotifyBuffer tiny(8);
    EXPECT_EQ(writeBlockMessages(tiny.sequence(), ids, left, left, 3), 0u);
    EXPECT_EQ(tiny.sequence()->atom.size, 8u); // left as the host gave it
}

// A UI must take any atom the host forwards without reading past it.
TEST(ScopeLv2Messages, ReadRefusesWhatIsNoBlockMessage) {
    TestMap map;
    ScopeUrids ids;
    mapScopeUrids(&map.map, ids);
    const float left[2] = {0.5f, -0.5f};
    NotifyBuffer buffer(notifyBufferBytes);
    ASSERT_EQ(writeBlockMessages(buffer.sequence(), ids, left, left, 2), 2u);
    LV2_Atom_Event* event = lv2_atom_sequence_begin(&buffer.sequence()->body);
    LV2_Atom* atom = &event->body;
    BlockMessageView view;
    ASSERT_TRUE(readBlockMessage(atom, ids, view));
    EXPECT_EQ(view.frames, 2u);

    // These pointers walk the nested layout in memory order: atom header, object body, its single
    // property, then the vector header, with the samples after it. They point into the live
    // message, so writing through them damages what the reader sees.
    auto* object = reinterpret_cast<LV2_Atom_Object_Body*>(atom + 1);
    auto* property = reinterpret_cast<LV2_Atom_Property_Body*>(object + 1);
    auto* vector = reinterpret_cast<LV2_Atom_Vector_Body*>(property + 1);
    // Each entry changes one 32-bit field. The object, property and vector headers take 8 + 16 + 8
    // = 32 bytes, so an atom size of 20 ends inside them. A vector size of 8 + 12 is its header
    // and three floats, which is no whole number of stereo frames.
    const struct {
        const char* what;
        uint32_t* field;
        uint32_t value;
    } faults[] = {
        {"another atom type", &atom->type, ids.atomVector},
        {"an atom too short for its header", &atom->size, 20},
        {"another object type", &object->otype, ids.frames},
        {"another key", &property->key, ids.block},
        {"a value that is no vector", &property->value.type, ids.atomFloat},
        {"a vector longer than the atom", &property->value.size, 1000},
        {"a vector shorter than its header", &property->value.size, 4},
        {"an odd number of floats", &property->value.size, 8 + 12},
        {"doubles", &vector->child_size, 8},
        {"ints", &vector->child_type, ids.atomObject},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        // The field is put back after each try, so every refusal is due to one fault alone.
        const uint32_t kept = *f.field;
        *f.field = f.value;
        EXPECT_FALSE(readBlockMessage(atom, ids, view));
        *f.field = kept;
    }
    // Succeeds again only if all the fields were restored.
    EXPECT_TRUE(readBlockMessage(atom, ids, view));
    EXPECT_FALSE(readBlockMessage(nullptr, ids, view));
}

TEST(ScopeLv2Controls, PortValuesAsTheSettingsTakeThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The sample count rounds to the nearest whole number and must then lie in 1..32768: 0.5 gives
    // 1, 32768.4 gives 32768, 32769 keeps the current value. The chart type rounds likewise within
    // 0..3, so 2.5 gives 3 and 4 is refused. Normalize is on for anything above 0. Smoothing is
    // clamped to 0..1, and a NaN leaves it at 0.25.
    const struct {
        float value;
        int samples, normalize, chartType;
        double smoothing;
    } cases[] = {
        // current: samples 777, normalize 1, chart type 2, smoothing 0.25
        {1024.0f, 1024, 1, 777 /* kept */, 1.0},
        {0.0f, 777, 0, 0, 0.0},
        {0.4f, 777, 1, 0, 0.4f},
        {0.5f, 1, 1, 1, 0.5},
        {-0.25f, 777, 0, 0, 0.0},
        {2.5f, 3, 1, 3, 1.0},
        {3.0f, 3, 1, 3, 1.0},
        {4.0f, 4, 1, 777, 1.0},
        {32768.0f, 32768, 1, 777, 1.0},
        {32768.4f, 32768, 1, 777, 1.0},
        {32769.0f, 777, 1, 777, 1.0},
        {nan, 777, 1, 777, 0.25},
        {inf, 777, 1, 777, 1.0},
        {-inf, 777, 0, 777, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sampleCountFromPort(c.value, 777), c.samples);
        EXPECT_EQ(normalizeFromPort(c.value, 1), c.normalize);
        EXPECT_EQ(chartTypeFromPort(c.value, 777), c.chartType);
        EXPECT_EQ(smoothingFromPort(c.value, 0.25), c.smoothing);
    }
    // Below 0, including -0, smoothing is +0, as the module's clamp gives it.
    EXPECT_FALSE(std::signbit(smoothingFromPort(-0.0f, 0.25)));
}

} // namespace
