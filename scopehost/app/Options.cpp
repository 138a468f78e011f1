/*
 * Turns the command line into HostOptions by way of one table of records, and builds the help, the
 * option list and the error messages from the same table. parseHostOptions looks each argument up
 * there, fetches the next argument where the record names a value, and calls the record's take
 * function, which writes the options and notes in OptionsSeen what was named. Rules between
 * options wait for checkWholeLine at the end, since a later argument can still change the mode or
 * the source. The first error stops the parse, and what was taken before it stays in the options.
 */
#include "scopehost/app/Options.h"

#include <algorithm>
#include <cctype>

#include "abi/SettingRecords.h"
#include "scopehost/audio/WavDecode.h"
#include "scopehost/hostlib/NumberText.h"

namespace {

// Far beyond any display; keeps the window's arithmetic small.
const int maxPictureSide = 8192;
// A moment that doubles still step by single samples at the highest rate (2^53 / 768000 s is
// some 370 years): beyond it a moment is no moment.
const double maxMomentSeconds = 1e9;

// Writes out only on success. There is no upper bound here: --at and --seconds compare with
// maxMomentSeconds afterwards, when the option has already been written, so a refused line can
// leave the large number behind.
bool parseSeconds(const std::string& text, double& out) {
    double v = 0.0;
    if (!parseFiniteNumber(text, v) || v < 0.0) return false;
    out = v;
    return true;
}

// "800x600" (or "800X600").
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int32_t w = 0, h = 0;
    if (!parseWholeNumber(text.substr(0, x), 1, maxPictureSide, w) ||
        !parseWholeNumber(text.substr(x + 1), 1, maxPictureSide, h))
        return false;
    // Both sides are written together once both have parsed, so "800x0" fails on the height and
    // leaves the former width as it was.
    width = w;
    height = h;
    return true;
}

// A name that can start a file name: not empty, no folder separators or reserved characters.
bool usablePrefix(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The unsigned char matters: as a signed char, the bytes of a UTF-8 name above 127 would be
    // negative, count as below 32 and be refused as control characters.
    for (unsigned char c : name)
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return false;
    return true;
}

// The comma-separated list for the error message of --signal, read from the table so that a new
// signal shows up there by itself.
std::string signalNames() {
    std::string names;
    for (const SignalInfo& info : signalTable) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

// One line per signal below the first, its name padded to 11 characters: "demo" gets 7 spaces. A
// name of 11 or more still gets one, so it never runs into its description. The column of the
// whole block is added later by optionHelp, which indents after each line break.
std::string signalHelp() {
    std::string text = "a built-in test signal (default demo):";
    for (const SignalInfo& info : signalTable) {
        const std::string name = info.name;
        text += "\n  " + name + std::string(name.size() < 11 ? 11 - name.size() : 1, ' ') + info.description;
    }
    return text;
}

// The --set lines, the names, the examples and the accepted counts read from the settings' records.
std::string setHelp() {
    std::string counts = "the listed";
    // Runs from the last choice down to the first, so the text lists them in the reverse of the
    // table's order. Only the last choice, written first, goes without a comma before it.
    for (int i = samplesSetting.choiceCount - 1; i >= 0; --i)
        counts +=
            std::string(i == samplesSetting.choiceCount - 1 ? " " : ", ") + samplesSetting.choices[i].text;
    // The examples pick chart type choice 3 and normalize choice 0 by position, so reordering
    // those choices changes the help text as well. The chart type example stands in quotes so that
    // a shell keeps it one argument.
    return std::string("e.g. --set ") + samplesSetting.hostName + "=2048 --set \"" +
           chartTypeSetting.hostName + "=" + settingChoiceText(chartTypeSetting, 3) + "\"\n--set " +
           smoothSetting.hostName + "=0.3 --set " + normalizeSetting.hostName + "=" +
           settingChoiceText(normalizeSetting, 0) + ", or by index: --set 0=2048.\n" +
           samplesSetting.hostName + ": " + counts + ", or any whole\nnumber from " +
           std::to_string(static_cast<int>(samplesSetting.lower)) + " to " +
           std::to_string(static_cast<int>(samplesSetting.upper)) + "; --list-properties shows every choice.";
}

// The last mode on the line wins in o.mode. The count is what lets checkWholeLine refuse a second
// one, and it also rises when the same mode is given twice.
bool takeMode(HostOptions& o, OptionsSeen& seen, HostMode mode) {
    o.mode = mode;
    ++seen.modes;
    return true;
}

// The first file goes to wavPath and the later ones to moreFiles. Each later file gets an empty
// label at once, so moreLabels keeps the same length as moreFiles and its last entry belongs to
// the file just given. An empty wavPath can stand for "no file yet" because parseHostOptions
// refuses empty arguments.
bool takeWav(const std::string& v, HostOptions& o, OptionsSeen&, std::string&) {
    if (!o.wavPath.empty()) {
        o.moreFiles.push_back(v); // a report takes many; anything else refuses them after the line
        o.moreLabels.emplace_back();
    } else {
        o.wavPath = v;
    }
    return true;
}

// The order of the records is the order of --help, and a heading opens a section that lasts until
// the next record with one. The take functions are plain function pointers, so these lambdas
// cannot capture anything: all they learn comes through their parameters. One that returns false
// must have set the error, as the parser passes it on unchanged.
std::vector<OptionRecord> hostOptionRecords() {
    return {
        {"--live", nullptr, nullptr,
         "What it does:\n"
         "  (default)           headless: plays the source, shows each of the four charts in turn and\n"
         "                      writes one PNG per chart into --snapshot's folder, printing each path,\n"
         "                      then exits (0 when all four pictures were written). A WAV file is\n"
         "                      pictured 0.5 s into it (or at --at) on all four charts; a test signal\n"
         "                      at 4*k + 0.5 s for chart k, so the demo puts a different signal on\n"
         "                      each chart. Each moment is fed all the audio its picture needs.",
         "a display exists: show the window and run until it is closed (or Ctrl+C,\n"
         "or --seconds). Never combine with --snapshot.",
         [](const std::string&, HostOptions& o, OptionsSeen& seen, std::string&) {
             return takeMode(o, seen, liveMode);
         }},
        {"--list-properties", nullptr, nullptr, nullptr,
         "print the effect's properties (after any --set) and exit",
         [](const std::string&, HostOptions& o, OptionsSeen& seen, std::string&) {
             return takeMode(o, seen, listPropertiesMode);
         }},
        {"--tour", nullptr, nullptr, nullptr, "call every slot of the effect once and print the answers",
         [](const std::string&, HostOptions& o, OptionsSeen& seen, std::string&) {
             return takeMode(o, seen, tourMode);
         }},
        {"--version", nullptr, nullptr, nullptr, "print the module's version and exit",
         [](const std::string&, HostOptions& o, OptionsSeen& seen, std::string&) {
             return takeMode(o, seen, versionMode);
         }},
        {"--signal", nullptr, "NAME", "Source (one of):", signalHelp(),
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string& error) {
             if (!findSignal(v, o.signal)) {
                 error = "--signal takes one of " + signalNames() + ", not '" + v + "'";
                 return false;
             }
             // The flag is needed because demoSignal is also the default: o.signal alone cannot
             // tell "--signal demo" from no --signal at all, and only the former conflicts with a
             // WAV file.
             seen.signal = true;
             return true;
         }},
        {"--wav", nullptr, "FILE", nullptr,
         "a WAV file (PCM 8/16/24/32-bit or float; RIFF, RF64 or BW64; 1000 to\n"
         "768000 Hz; mono or more channels; any length, streamed from the disk),\n"
         "played in a loop at its own rate. A lone FILE argument means --wav FILE.",
         takeWav},
        {"--source-name", nullptr, "NAME", nullptr,
         "the name to show for the file just given (run.sh: a file it decoded)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             // The label goes to the latest file: to wavLabel while there is just one, else to the
             // last of moreLabels. For "a.wav b.wav --source-name B" that is b.wav, and a.wav
             // keeps its path as its name. Given twice for one file, the later name replaces the
             // earlier.
             if (o.wavPath.empty()) {
                 error = "--source-name NAME follows the file it names";
                 return false;
             }
             (o.moreFiles.empty() ? o.wavLabel : o.moreLabels.back()) = v;
             return true;
         }},
        {"--rate", nullptr, "HZ", nullptr, "sample rate of the test signals, 1000 to 768000 (default 44100)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             int32_t rate = 0;
             // The same limits as for WAV files, so a test signal cannot be asked for at a rate
             // that a file could not have.
             if (!parseWholeNumber(v, static_cast<int32_t>(wavMinSampleRate),
                                   static_cast<int32_t>(wavMaxSampleRate), rate)) {
                 error = "--rate takes a whole number of Hz from " + std::to_string(wavMinSampleRate) +
                         " to " + std::to_string(wavMaxSampleRate) + ", not '" + v + "'";
                 return false;
             }
             o.signalRate = rate;
             return true;
         }},
        {"--set", nullptr, "NAME=VALUE",
         "Effect settings (set through setParameter, as a host restoring a project does):", setHelp(),
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string&) {
             // Kept as typed and in order; neither the name nor the value is checked at this
             // point, so a wrong setting passes the parser.
             o.settings.push_back(v);
             return true;
         }},
        {"--snapshot", nullptr, "DIR",
         "Pictures (the headless run):", "where they go (default: snapshots, made if missing)",
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string&) {
             o.snapshotDir = v;
             seen.snapshot = true;
             return true;
         }},
        {"--at", nullptr, "SECONDS", nullptr, "picture all four charts at this moment of the source",
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string& error) {
             // parseSeconds refuses negative numbers, so the default of -1 remains a sure mark
             // that no moment was given.
             if (!parseSeconds(v, o.at) || o.at > maxMomentSeconds) {
                 error = "--at takes a number of seconds from 0 to 1000000000, not '" + v + "'";
                 return false;
             }
             seen.picture = true;
             // Only the last of --at, --name and --size is remembered, which is enough for
             // checkWholeLine to name one offender.
             seen.pictureOption = "--at";
             return true;
         }},
        {"--name", nullptr, "PREFIX", nullptr, "name them PREFIX-lissajous-left-right.png and so on",
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string& error) {
             if (!usablePrefix(v)) {
                 error = "--name takes the start of a file name (no folders, none of \\ / : * ? \" < > |), "
                         "not '" +
                         v + "'";
                 return false;
             }
             o.namePrefix = v;
             seen.picture = true;
             seen.pictureOption = "--name";
             return true;
         }},
        {"--size", nullptr, "WxH", nullptr,
         "the size of each picture in pixels (the window's client area); at\n"
         "least what the effect's smallest window holds",
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string& error) {
             if (!parseSize(v, o.pictureWidth, o.pictureHeight)) {
                 error = "--size takes WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(maxPictureSide) +
                         ", not '" + v + "'";
                 return false;
             }
             seen.picture = true;
             seen.pictureOption = "--size";
             return true;
         }},
        {"--seconds", nullptr, "S",
         "Host:", "with --live: stop after S seconds, above 0 (default: run until closed)",
         [](const std::string& v, HostOptions& o, OptionsSeen& seen, std::string& error) {
             // Zero is refused because HostOptions uses 0 for "run until the window closes":
             // "--seconds 0" would otherwise run without end instead of stopping at once.
             if (!parseSeconds(v, o.seconds) || !(o.seconds > 0) || o.seconds > maxMomentSeconds) {
                 error = "--seconds takes a number of seconds above 0, up to 1000000000, not '" + v +
                         "' (without --seconds the window runs until it is closed)";
                 return false;
             }
             seen.seconds = true;
             return true;
         }},
        {"--module", nullptr, "PATH", nullptr,
         "the effect module to load (default: Lumivector.dll beside this program)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string&) {
             o.modulePath = v;
             return true;
         }},
        {"--block-length", nullptr, "N", nullptr,
         "samples per block the host announces and feeds, 1 to 65536 (default 512)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             if (!parseWholeNumber(v, 1, 65536, o.blockLength)) {
                 error = "--block-length takes a whole number from 1 to 65536, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--sample-format", nullptr, "F", nullptr, "16 or 32: the integer scale the host feeds (default 16)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             // Compared as text, so "016" or "+16" is refused. The options hold a code and not the
             // bit count: 1 for 16 bits, 2 for 32.
             if (v != "16" && v != "32") {
                 error = "--sample-format takes 16 or 32, not '" + v + "'";
                 return false;
             }
             o.sampleFormat = v == "16" ? 1 : 2;
             return true;
         }},
        {"--verbose", "-v", nullptr, nullptr,
         "print the host callbacks as they arrive (settingChanged with the new\n"
         "value); display brackets are counted, not printed",
         [](const std::string&, HostOptions& o, OptionsSeen&, std::string&) {
             o.verbose = true;
             return true;
         }},
        {"--help", "-h", nullptr, nullptr, "this text",
         [](const std::string&, HostOptions& o, OptionsSeen&, std::string&) {
             // Parsing goes on after this, so a malformed argument later on the line still ends in
             // an error and not in the help.
             o.help = true;
             return true;
         }},
        {"--list-options", nullptr, nullptr, nullptr,
         "every option, one a line: its name, a tab, then value or flag",
         [](const std::string&, HostOptions& o, OptionsSeen&, std::string&) {
             o.listOptions = true;
             return true;
         }},
    };
}

// Characters that look like a hyphen, as a word processor or a web page turns "--" into: the
// dashes, the minus sign, the soft, small and full-width hyphens, in UTF-8.
size_t dashLength(const std::string& text, size_t at) {
    static const char* const dashes[] = {"\xE2\x80\x90", "\xE2\x80\x91", "\xE2\x80\x92", "\xE2\x80\x93",
                                         "\xE2\x80\x94", "\xE2\x80\x95", "\xE2\x88\x92", "\xEF\xB9\x98",
                                         "\xEF\xB9\xA3", "\xEF\xBC\x8D", "\xC2\xAD"};
    // A plain hyphen counts 1 and each look-alike more than 1, since it takes several bytes;
    // wordAfterDashes tells them apart by that alone. A position at the very end of the text gives
    // 0, but one beyond it would make compare throw.
    if (at < text.size() && text[at] == '-') return 1;
    for (const char* d : dashes) {
        const std::string dash = d;
        if (text.compare(at, dash.size(), dash) == 0) return dash.size();
    }
    return 0;
}

// The word after any run of dashes, and whether one of them was no plain '-'.
std::string wordAfterDashes(const std::string& text, bool& otherDash) {
    size_t at = 0;
    otherDash = false;
    // Each round steps over one dash, plain or not, until dashLength answers 0. The word then ends
    // before the first "=": "--at=5" gives "at", and a text of dashes alone gives an empty word.
    while (const size_t n = dashLength(text, at)) {
        otherDash = otherDash || n > 1;
        at += n;
    }
    return text.substr(at,
                       text.find('=', at) == std::string::npos ? std::string::npos : text.find('=', at) - at);
}

// The cast to unsigned char is required: std::tolower is undefined for the negative values that
// bytes of UTF-8 text can have in a plain char.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Levenshtein distance, kept in one row instead of a full table: after round i, row[j] is the
// number of insertions, deletions and replacements between the first i letters of a and the first
// j of b. "sise" to "size" is 1; two swapped letters, "ta" to "at", cost 2.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because the next column needs it
            // as its diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The option an argument was meant to be: its word spelled with other dashes, another case, a
// "=VALUE" glued on, or a letter or two amiss. nullptr where nothing is close.
const OptionRecord* meantOption(const std::string& arg, bool closeOnly) {
    bool otherDash = false;
    const std::string word = lowered(wordAfterDashes(arg, otherDash));
    if (word.empty()) return nullptr;
    const OptionRecord* best = nullptr;
    // An exclusive bound: 1 admits only an exact word, 3 admits up to two edits. Words under four
    // letters must match exactly, since two edits could turn them into almost any short option. So
    // "--sise" leads to --size, while "--ta" leads nowhere and "--AT" still finds --at after
    // lowering.
    size_t bestDistance = closeOnly ? 1 : (word.size() < 4 ? 1 : 3);
    for (const OptionRecord& entry : optionTable()) {
        // Cuts the two leading hyphens, so each name in the table must start with "--". Aliases
        // are not compared. On a tie the earlier entry stays, as only a smaller distance replaces
        // it.
        const size_t d = editDistance(word, std::string(entry.name).substr(2));
        if (d < bestDistance) {
            best = &entry;
            bestDistance = d;
        }
    }
    return best;
}

// An argument written as an option: "--x", an option's alias, or an option's name after
// dash-like characters ("—at"). Such a text is never taken as a value or a file name.
bool writtenAsOption(const std::string& arg) {
    // A single plain hyphen is not enough: "-5" passes as a value, so --at can refuse it with its
    // own message, while "-h" is caught as an alias.
    if (arg.compare(0, 2, "--") == 0 || findOption(arg)) return true;
    bool otherDash = false;
    wordAfterDashes(arg, otherDash);
    // Only an exact option name counts after other dashes, so a file called "—take.wav" can still
    // be given, while "—at" is reported as a mistyped option.
    return otherDash && meantOption(arg, true) != nullptr;
}

std::string unknownArgument(const std::string& arg) {
    const OptionRecord* meant = meantOption(arg, false);
    bool otherDash = false;
    wordAfterDashes(arg, otherDash);
    std::string text = "unknown argument '" + arg + "'";
    if (meant) {
        text += " (did you mean " + std::string(meant->name);
        // Values are separate arguments, so a glued one gets the right form shown: "--at=5" is
        // answered with "did you mean --at SECONDS?". A flag has no value name to add.
        if (meant->value && arg.find('=') != std::string::npos) text += " " + std::string(meant->value);
        text += "?";
        if (otherDash) text += " Options start with two plain hyphens";
        text += ")";
    } else {
        text += otherDash ? " (options start with two plain hyphens; try --help)" : " (try --help)";
    }
    return text;
}

// The rules that look at the whole line.
bool checkWholeLine(HostOptions& options, const OptionsSeen& seen, std::string& error) {
    // Must come first: o.mode holds only the last mode, so the rules below would judge "--live
    // --tour --seconds 5" as a tour and blame --seconds instead of the two modes.
    if (seen.modes > 1) {
        error = "--live, --tour, --list-properties and --version exclude each other";
        return false;
    }
    // Asks the flag and not snapshotDir, which is never empty by default.
    if (seen.snapshot && options.mode != headlessMode) {
        error = "--snapshot is for the headless run; it cannot go with --live, --tour or --list-properties";
        return false;
    }
    if (seen.picture && options.mode != headlessMode) {
        error = seen.pictureOption +
                " is for the headless run's pictures; it cannot go with --live, --tour or "
                "--list-properties";
        return false;
    }
    if (seen.seconds && options.mode != liveMode) {
        error = "--seconds goes with --live only (the headless run times itself)";
        return false;
    }
    if (seen.signal && !options.wavPath.empty()) {
        error = "--signal and --wav exclude each other";
        return false;
    }
    // Several files are collected without complaint while the line is read, because --report may
    // come after them; only now is it known whether it did.
    if (!options.moreFiles.empty() && options.report.folder.empty()) {
        error = "one WAV file at a time, not '" + options.wavPath + "' and '" + options.moreFiles[0] +
                "' (many go with --report DIR)";
        return false;
    }
    return checkReportOptions(options, seen.snapshot, error);
}

} // namespace

const std::vector<OptionRecord>& optionTable() {
    // Built on the first call and never changed after, so the pointers that findOption and
    // meantOption return stay valid until the program ends. Nothing that builds the records may
    // call optionTable(), as it would re-enter this initialization; the take functions may, since
    // they run later.
    static const std::vector<OptionRecord> table = [] {
        std::vector<OptionRecord> all = hostOptionRecords();
        const std::vector<OptionRecord>& report = reportOptionRecords();
        all.insert(all.end(), report.begin(), report.end());
        return all;
    }();
    return table;
}

// Exact and case-sensitive, so "--AT" is not accepted as --at; it only earns a suggestion from
// unknownArgument.
const OptionRecord* findOption(const std::string& name) {
    for (const OptionRecord& entry : optionTable())
        if (name == entry.name || (entry.alias && name == entry.alias)) return &entry;
    return nullptr;
}

std::string optionHelp(const OptionRecord& entry, size_t column) {
    const std::string indent(column, ' ');
    std::string head = "  " + std::string(entry.name) + (entry.value ? " " + std::string(entry.value) : "");
    // With column 22, "  --at SECONDS" is 14 characters long and gets 8 spaces. A head of 22 or
    // more puts the help on the next line, so at least one space or a line break always separates
    // the two.
    head += head.size() < column ? std::string(column - head.size(), ' ') : "\n" + indent;
    std::string text;
    size_t from = 0;
    // The "<=" lets an option with an empty help still print its head once. After the last line,
    // from is one past the size, which ends the loop.
    while (from <= entry.help.size()) {
        size_t to = entry.help.find('\n', from);
        if (to == std::string::npos) to = entry.help.size();
        text += (from == 0 ? head : indent) + entry.help.substr(from, to - from) + "\n";
        from = to + 1;
    }
    return text;
}

std::string hostUsage() {
    std::string text = "usage: lumivector-host [options] [FILE.wav]\n"
                       "Loads the effect module, feeds it audio in real time on its own thread and shows its "
                       "charts.\n";
    for (const OptionRecord& entry : optionTable()) {
        // The heading belongs to the record, so moving a record that carries one moves the start
        // of its section too.
        if (entry.heading) text += "\n" + std::string(entry.heading) + "\n";
        text += optionHelp(entry, helpColumn);
    }
    return text;
}

std::string optionList() {
    std::string text;
    for (const OptionRecord& entry : optionTable()) {
        // The same test parseHostOptions uses to decide whether to fetch a value, so the list and
        // the parser cannot disagree.
        const char* kind = entry.value ? "value" : "flag";
        text += std::string(entry.name) + "\t" + kind + "\n";
    }
    return text;
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    OptionsSeen seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRecord* entry = findOption(a);
        std::string value;
        if (!entry) {
            if (a.empty()) {
                error = "an empty argument, where a file name or an option was expected";
                return false;
            }
            // Anything unknown that starts with a hyphen is taken for a mistyped option, never for
            // a file; such a file has to be given as "./-take.wav".
            if (a[0] == '-' || writtenAsOption(a)) {
                error = unknownArgument(a);
                return false;
            }
            // A lone file runs through the record of --wav, so both spellings follow the same
            // rules for further files and labels. That record must stay in the table, as the
            // result is used without a test for nullptr.
            entry = findOption("--wav"); // a lone FILE
            value = a;
        } else if (entry->value) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value (" + entry->value + ")";
                return false;
            }
            // Steps over the value, so that the loop does not read it again as a file name.
            value = args[++i];
            if (value.empty()) {
                error = a + " needs a value (" + entry->value + "), and '' is empty";
                return false;
            }
            // Without this, "--snapshot --live" would make a folder named "--live" and drop the
            // mode without a word.
            if (writtenAsOption(value)) {
                const std::string kind = entry->value;
                error = a + " needs a value (" + kind + "), not the option '" + value + "'";
                if (kind == "FILE" || kind == "DIR" || kind == "PATH")
                    error += " (a name that starts with a dash goes as ./" + value + ")";
                return false;
            }
        }
        if (!entry->take(value, options, seen, error)) return false;
    }
    // The rules between options are skipped for these two, so "--help --live --tour" still shows
    // the help.
    if (options.help || options.listOptions) return true;
    return checkWholeLine(options, seen, error);
}
