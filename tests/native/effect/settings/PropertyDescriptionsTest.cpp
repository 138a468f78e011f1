/*
 * Pins the exact bytes of the records that describe the effect's properties to a host, and checks
 * the chart type names and the sample count limit. Each byte test fills a record with a known
 * pattern, lets the function under test write it, and compares it with an image built at explicit
 * offsets. The pattern tells a byte that was cleared from one that was never written. Addresses
 * inside the records are plain 32-bit numbers that the tests pass in and expect back, so nothing
 * here follows them.
 */
#include "effect/settings/PropertyDescriptions.h"
#include "effect/settings/ChartType.h"
#include "effect/settings/SettingsRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Nonzero, so a byte left unwritten cannot pass for one that was set to zero.
const uint8_t pattern = 0xA5;

// The bytes a record should hold, built up field by field in host (little-endian) order.
struct Image {
    // The writers below go through at(), so an offset beyond the record throws instead of damaging
    // memory.
    std::vector<uint8_t> bytes;
    explicit Image(size_t size, uint8_t fill = 0) : bytes(size, fill) {}
    void u8(size_t at, uint8_t v) { bytes.at(at) = v; }
    // Writes the lowest byte first by shifting, so the image is the same whatever the byte order
    // of the machine running the test.
    void u32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    }
    void f64(size_t at, double v) {
        uint64_t bits;
        // Copying the bytes gives the double's bit pattern without breaking the aliasing rules a
        // pointer cast would.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(bits >> (8 * i));
    }
    void text(size_t at, const std::string& s) {
        // The loop runs one step past the last character to write the terminating zero.
        for (size_t i = 0; i <= s.size(); ++i)
            bytes.at(at + i) = i < s.size() ? s[i] : 0;
    }
};

// Takes the whole object, padding included, so a fill function has to give the gaps between fields
// a definite value too.
template <typename T> std::vector<uint8_t> bytesOf(const T& record) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// Overwrites the object representation directly, which is valid only for trivially copyable
// records.
template <typename T> void scribble(T& record) {
    std::memset(&record, pattern, sizeof record);
}

// Reports the first differing offset, which names the field at fault.
void expectBytes(const std::vector<uint8_t>& actual, const Image& expected) {
    // Pins the record's size and keeps the loop below in range. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.bytes.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ(int(actual[i]), int(expected.bytes[i])) << "at byte offset " << i;
}

// Deliberately unrelated to where the test's own records lie: a fill function must store the
// address it is given, not that of the object it writes.
const HostAddress constraintAddress = 0x00402010;
const HostAddress entriesAddress = 0x00403000;

struct PropertyCase {
    const char* name;
    uint32_t typeCode;
    uint32_t valueSize;
    uint32_t index;
    // std::function, because the cases capture the local constraint records by reference.
    std::function<void(PropertyInfo&)> fill;
};

TEST(EffectPropertyRecords, PropertyInfoBytesOfAllFourProperties) {
    const HostAddress values[7] = {0x100, 0x104, 0x108, 0x10C, 0x110, 0x114, 0x118};
    RangeInfo range;
    SwitchInfo sw;
    ChoiceInfo choice;
    // Seven entries are enough for Samples, the longer of the two lists; Chart Type uses four of
    // them.
    ChoiceEntry entries[7];
    const PropertyCase cases[] = {
        {"Smooth", 7, 8, 2, [&](PropertyInfo& i) { fillSmoothProperty(i, range, constraintAddress); }},
        {"Normalize", 9, 4, 1, [&](PropertyInfo& i) { fillNormalizeProperty(i, sw, constraintAddress); }},
        {"Samples", 4, 4, 0,
         [&](PropertyInfo& i) {
             fillSamplesProperty(i, choice, entries, constraintAddress, entriesAddress, values);
         }},
        {"Chart Type", 4, 4, 3,
         [&](PropertyInfo& i) {
             fillChartTypeProperty(i, choice, entries, constraintAddress, entriesAddress, values);
         }},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyInfo info;
        scribble(info);
        c.fill(info);
        // Starts from zeros, so everything not set below must be cleared by the fill function: the
        // rest of the name up to offset 280 and the gap at 281 to 283.
        Image expected(300);
        expected.text(0, c.name);
        expected.u8(280, 1);
        expected.u32(284, c.typeCode);
        expected.u32(288, c.valueSize);
        expected.u32(292, c.index);
        expected.u32(296, constraintAddress);
        expectBytes(bytesOf(info), expected);
    }
}

TEST(EffectPropertyRecords, ConstraintRecordBytes) {
    // Needed only as an argument here; its own bytes are checked in the test above.
    PropertyInfo info;
    {
        SCOPED_TRACE("RangeInfo of Smooth");
        RangeInfo range;
        scribble(range);
        fillSmoothProperty(info, range, constraintAddress);
        // The second word holds the record's own size, here 32, as it does in the other two
        // constraint records with 572 and 16.
        Image expected(32);
        expected.u32(0, 1);
        expected.u32(4, 32);
        expected.u8(8, 1);
        expected.u32(12, 0);
        expected.f64(16, 1.0);
        expected.f64(24, 0.0);
        expectBytes(bytesOf(range), expected);
    }
    {
        SCOPED_TRACE("SwitchInfo of Normalize");
        SwitchInfo sw;
        scribble(sw);
        fillNormalizeProperty(info, sw, constraintAddress);
        // Each text has 280 bytes, from 8 to 287 and from 288 to 567; their unused part and the
        // last four bytes must be zero.
        Image expected(572);
        expected.u32(0, 4);
        expected.u32(4, 572);
        expected.text(8, "ON");
        expected.text(288, "OFF");
        expectBytes(bytesOf(sw), expected);
    }
}

struct ChoiceCase {
    const char* property;
    std::vector<std::string> texts; // in entry order
    // Entries run opposite to the table: for Samples, entry 0 is "8192" and points at element 6,
    // so its value is 0x00405000 + 4 * 6 = 0x00405018.
    std::vector<int> valueElements; // table element each entry points at
    std::function<void(PropertyInfo&, ChoiceInfo&, ChoiceEntry*, const HostAddress*)> fill;
};

TEST(EffectPropertyRecords, ChoiceRecordsAndEntriesWriteOnlyTextAndValue) {
    const ChoiceCase cases[] = {
        {"Samples",
         {"8192", "4096", "2048", "1024", "512", "256", "128"},
         {6, 5, 4, 3, 2, 1, 0},
         [](PropertyInfo& i, ChoiceInfo& c, ChoiceEntry* e, const HostAddress* v) {
             fillSamplesProperty(i, c, e, constraintAddress, entriesAddress, v);
         }},
        {"Chart Type",
         {"Polar Circular", "Polar Linear", "Lissajous Mid/Side", "Lissajous Left/Right"},
         {3, 2, 1, 0},
         [](PropertyInfo& i, ChoiceInfo& c, ChoiceEntry* e, const HostAddress* v) {
             fillChartTypeProperty(i, c, e, constraintAddress, entriesAddress, v);
         }},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.property);
        const size_t count = c.texts.size();
        // Addresses of consecutive 32-bit table elements, as on the target.
        std::vector<HostAddress> values;
        for (size_t i = 0; i < count; ++i)
            values.push_back(0x00405000 + 4 * HostAddress(i));

        PropertyInfo info;
        ChoiceInfo choice;
        scribble(choice);
        // One spare entry past the end must stay untouched too.
        std::vector<ChoiceEntry> entries(count + 1);
        for (ChoiceEntry& e : entries)
            scribble(e);
        c.fill(info, choice, entries.data(), values.data());

        Image expectedChoice(16);
        expectedChoice.u32(0, 2);
        expectedChoice.u32(4, 16);
        expectedChoice.u32(8, uint32_t(count));
        expectedChoice.u32(12, entriesAddress);
        expectBytes(bytesOf(choice), expectedChoice);

        // Goes one past the last real entry to include the spare one, which must still hold
        // nothing but the pattern.
        for (size_t k = 0; k <= count; ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            // Unlike the other records, entries are not cleared: bytes after the text's terminator
            // and after the value at 280 to 283 must keep the pattern.
            Image expected(288, pattern);
            if (k < count) {
                expected.text(0, c.texts[k]);
                expected.u32(280, values[c.valueElements[k]]);
            }
            expectBytes(bytesOf(entries[k]), expected);
        }
    }
}

TEST(EffectChartType, NamesByValue) {
    const struct {
        int type;
        const char* name;
    } cases[] = {
        {LissajousLR, "Lissajous Left/Right"},
        {LissajousMS, "Lissajous Mid/Side"},
        {PolarLinear, "Polar Linear"},
        {PolarCircular, "Polar Circular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(chartTypeName(c.type), nullptr);
        EXPECT_STREQ(chartTypeName(c.type), c.name);
    }
    // The nearest values outside 0 to 3 give a null pointer, so a caller must check before using
    // the name.
    EXPECT_EQ(chartTypeName(-1), nullptr);
    EXPECT_EQ(chartTypeName(4), nullptr);
}

// Hosts learn the whole range of "Samples" from the contract; the effect must take exactly it.
TEST(EffectChartType, TheContractsLargestSampleCountIsTheEffects) {
    EXPECT_EQ(samplesLargestCount, maxSampleCount);
    // Comparing the constants alone would not show that the check uses them, so both sides of the
    // limit are tried.
    EXPECT_TRUE(acceptSampleCount(samplesLargestCount));
    EXPECT_FALSE(acceptSampleCount(samplesLargestCount + 1));
}

} // namespace
