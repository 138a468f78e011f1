// The scope host's command line, through the one option table the parser, --help and
// --list-options read.
#include "scopehost/app/Options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// Gives the error text of a refused line, or "(taken)" for an accepted one, so a case that is
// wrongly accepted fails with a readable value.
std::string refusal(const std::vector<std::string>& args) {
    HostOptions options;
    std::string error;
    if (parseHostOptions(args, options, error)) return "(taken)";
    return error;
}

// Compares the option list, the table lookup and the help text with one another, so an option that
// appears in one but not the others fails here.
TEST(HostOptions, EveryOptionIsListedOnceWithItsKindAndExplainedInTheHelp) {
    const std::string help = hostUsage();
    std::istringstream list(optionList());
    std::string line;
    std::set<std::string> names;
    while (std::getline(list, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        const std::string name = line.substr(0, tab), kind = line.substr(tab + 1);
        // insert reports false for a name already in the set, which is how a duplicate shows.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(0u, name.find("--")) << name;
        const OptionRecord* entry = findOption(name);
        ASSERT_NE(nullptr, entry) << name;
        // The kind follows from the record itself: an entry with a value placeholder takes a
        // value, one without is a flag.
        EXPECT_EQ(entry->value ? "value" : "flag", kind) << name;
        // The spaces around the name keep a short option from being found inside a longer one.
        EXPECT_NE(std::string::npos, help.find("  " + std::string(entry->name) + " ")) << name;
    }
    // The loop only proves that listed names are in the table; equal sizes prove that none of the
    // table is left out.
    EXPECT_EQ(optionTable().size(), names.size());
    for (const char* name : {"--at", "--report", "--no-charts", "--list-options", "--help", "--fail-if"})
        EXPECT_EQ(1u, names.count(name)) << name;
    for (const std::string& l : {std::string("--report\tvalue"), std::string("--no-charts\tflag")})
        EXPECT_NE(std::string::npos, optionList().find(l + "\n")) << l;
}

TEST(HostOptions, AGoodLineFillsTheOptions) {
    HostOptions o;
    std::string error;
    // -60 and -0.5 begin with a dash and must still be taken as values, and -v right after a value
    // must be read as an option again. The bare first argument becomes the wav path.
    ASSERT_TRUE(parseHostOptions(
        {"take.wav",       "--at",     "95",      "--name",    "take3",        "--set",
         "Samples=2048",   "--size",   "800x600", "--gate",    "-60",          "--phase-threshold",
         "-0.5",           "--report", "out",     "--fail-if", "mono-loss<-3", "-v",
         "--block-length", "256"},
        o, error))
        << error;
    EXPECT_EQ("take.wav", o.wavPath);
    EXPECT_EQ(95.0, o.at);
    EXPECT_EQ("take3", o.namePrefix);
    EXPECT_EQ(std::vector<std::string>{"Samples=2048"}, o.settings);
    EXPECT_EQ(800, o.pictureWidth);
    EXPECT_EQ(-60.0, o.report.gateDbfs);
    EXPECT_EQ(-0.5, o.report.threshold);
    EXPECT_EQ("out", o.report.folder);
    EXPECT_EQ(1u, o.report.rules.size());
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(256, o.blockLength);
    EXPECT_TRUE(o.modulePath.empty()); // the program puts its own default
    // Each further line gets fresh options, so nothing from the long line above can make these
    // checks pass.
    HostOptions live;
    ASSERT_TRUE(parseHostOptions({"--live", "--seconds", "0.5"}, live, error)) << error;
    EXPECT_EQ(0.5, live.seconds);
    HostOptions listing;
    ASSERT_TRUE(parseHostOptions({"--list-options"}, listing, error)) << error;
    EXPECT_TRUE(listing.listOptions);
}

TEST(HostOptions, AValueThatIsAnOptionOrEmptyIsRefused) {
    // Refusing an option as a value keeps a forgotten value from swallowing the next option:
    // "--report --no-charts" would otherwise write to a folder of that name. An em dash before
    // "live" counts as an option too. "-2" does pass as a value, being a number, and is then
    // refused by the range of --seconds.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--wav", "a.wav", "--report", "--no-charts"},
         "--report needs a value (DIR), not the option '--no-charts'"},
        {{"--wav", "a.wav", "--report", "--nocharts"}, "not the option '--nocharts'"},
        {{"--snapshot", "-h"},
         "--snapshot needs a value (DIR), not the option '-h' (a name that starts with a dash goes as ./-h)"},
        {{"--set", "--live"}, "--set needs a value (NAME=VALUE), not the option '--live'"},
        {{"--at", "\xE2\x80\x94live"}, "not the option '\xE2\x80\x94live'"},
        {{"--module", ""}, "--module needs a value (PATH), and '' is empty"},
        {{"--name", ""}, "--name needs a value (PREFIX), and '' is empty"},
        {{"--wav", ""}, "--wav needs a value (FILE), and '' is empty"},
        {{"--snapshot", ""}, "--snapshot needs a value (DIR), and '' is empty"},
        {{"--set", ""}, "--set needs a value (NAME=VALUE), and '' is empty"},
        {{"--wav", "a.wav", "--source-name", ""}, "--source-name needs a value (NAME), and '' is empty"},
        {{""}, "an empty argument"},
        {{"--at"}, "--at needs a value (SECONDS)"},
        {{"--live", "--seconds", "0"}, "--seconds takes a number of seconds above 0"},
        {{"--live", "--seconds", "1e300"}, "--seconds takes a number of seconds above 0, up to 1000000000"},
        {{"--live", "--seconds", "-2"}, "--seconds takes a number of seconds above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Looks for part of the message, so a case can name just the words that matter; on failure
        // the whole refusal is printed.
        EXPECT_NE(std::string::npos, refusal(c.args).find(c.says)) << refusal(c.args);
    }
    // Negative numbers are values, not options.
    EXPECT_EQ("(taken)",
              refusal({"--wav", "a.wav", "--report", "r", "--gate", "-60", "--phase-threshold", "-1"}));
}

TEST(HostOptions, ADashLikeCharacterOrAnAlmostNameGetsTheOptionItWasMeantToBe) {
    // The dashes are given as UTF-8 bytes. Those followed by "at" or "frobnicate" need the split
    // literal, because a hex escape takes in every hex digit after it and would swallow the a or
    // the f. A near miss such as --nocharts gets a suggestion, while a name close to nothing gets
    // only the pointer to --help.
    const struct {
        std::string arg;
        const char* says;
    } cases[] = {
        {"\xE2\x80\x94"
         "at",
         "unknown argument '\xE2\x80\x94"
         "at' (did you mean --at? Options start with two plain hyphens)"}, // em dash
        {"\xE2\x80\x93"
         "at",
         "(did you mean --at?"}, // en dash
        {"\xE2\x88\x92\xE2\x88\x92"
         "at",
         "(did you mean --at?"}, // two minus signs
        {"\xE2\x80\x94"
         "no-charts",
         "(did you mean --no-charts?"},
        {"\xE2\x80\x94"
         "At",
         "(did you mean --at?"},
        {"-at", "unknown argument '-at' (did you mean --at?)"},
        {"--at=3", "(did you mean --at SECONDS?)"},
        {"--nocharts", "(did you mean --no-charts?)"},
        {"--snapshots", "(did you mean --snapshot?)"},
        {"--frobnicate", "unknown argument '--frobnicate' (try --help)"},
        {"-\xE2\x80\x94"
         "frobnicate",
         "(options start with two plain hyphens; try --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        // The 1 stands where a value would follow, so the refusal must be about the name and not
        // about a missing value.
        EXPECT_NE(std::string::npos, refusal({c.arg, "1"}).find(c.says)) << refusal({c.arg, "1"});
    }
    // A file whose name merely starts with a dash is still a file.
    HostOptions o;
    std::string error;
    // The leading em dash is the same as in the first case above, so the dash alone must not be
    // enough for a refusal.
    ASSERT_TRUE(parseHostOptions({"\xE2\x80\x94take.wav"}, o, error)) << error;
    EXPECT_EQ("\xE2\x80\x94take.wav", o.wavPath);
}

} // namespace
