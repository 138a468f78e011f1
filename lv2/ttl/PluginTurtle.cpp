// The plug-in's description: the audio ports, one control port per setting record, the notify port.
#include "lv2/ttl/Turtle.h"

#include "abi/SettingRecords.h"
#include "lv2/common/ScopeLv2.h"

namespace {

// Goes out ahead of the statements, because Turtle accepts a prefixed name such as lv2:Plugin
// after its prefix is declared. A description that starts to use another vocabulary needs its
// prefix added here.
const char prefixes[] = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                        "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                        "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                        "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                        "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
                        "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                        "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
                        "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// One audio port's row. The direction goes into the Turtle as it stands, so it has to be a
// prefixed name such as lv2:InputPort; symbol and name are written as quoted strings through
// turtleString.
struct AudioPort {
    ScopePort index;
    const char* direction;
    const char* symbol;
    const char* name;
};

// The port number written for a row is its index, not its place in this table, so reordering the
// rows changes the order of the text and not the numbering.
const AudioPort audioPorts[] = {
    {portInLeft, "lv2:InputPort", "in_left", "Left In"},
    {portInRight, "lv2:InputPort", "in_right", "Right In"},
    {portOutLeft, "lv2:OutputPort", "out_left", "Left Out"},
    {portOutRight, "lv2:OutputPort", "out_right", "Right Out"},
};

// Builds one bracketed port description and leaves off the separator after it, so the caller adds
// the comma. The index goes through settingPort, which maps a record's index to its port number.
std::string controlPort(const SettingRecord& r) {
    std::string t = "    [\n        a lv2:InputPort, lv2:ControlPort ;\n";
    t += "        lv2:index " + std::to_string(settingPort(r.index)) + " ;\n";
    t += "        lv2:symbol " + turtleString(r.symbol) + " ;\n";
    t += "        lv2:name " + turtleString(r.label) + " ;\n";
    t += "        lv2:default " + turtleNumber(r.defaultValue) + " ;\n";
    t += "        lv2:minimum " + turtleNumber(r.lower) + " ;\n";
    // No semicolon follows the maximum. The optional parts below each bring their own in front, so
    // the description closes correctly with none of them, as for a fraction without choices, or
    // with both.
    t += "        lv2:maximum " + turtleNumber(r.upper);
    switch (r.kind) {
    case SettingKind::count:
        // The offered counts as scale points; any whole count in the range is taken. A new count
        // makes new buffers: hosts are told that a change costs.
        t += " ;\n        lv2:portProperty lv2:integer, pprops:expensive";
        break;
    case SettingKind::toggle:
        t += " ;\n        lv2:portProperty lv2:toggled";
        break;
    case SettingKind::choice:
        t += " ;\n        lv2:portProperty lv2:integer, lv2:enumeration";
        break;
    case SettingKind::fraction:
        break;
    }
    // A toggle gets no scale points even if its record lists choices.
    if (r.kind != SettingKind::toggle && r.choiceCount > 0) {
        t += " ;\n        lv2:scalePoint";
        // The points are objects of a single lv2:scalePoint, so they are parted by commas: the
        // first follows a space, and with three choices two commas are written, none after the
        // last.
        for (int i = 0; i < r.choiceCount; ++i)
            t += std::string(i ? ",\n            " : " ") + "[ rdfs:label " +
                 turtleString(r.choices[i].text) + " ; rdf:value " + std::to_string(r.choices[i].value) +
                 " ]";
    }
    return t + "\n    ]";
}

} // namespace

// Writes the display extension's own statement, then one long statement about the plug-in whose
// lv2:port list takes the audio ports, the setting ports and the notify port in turn.
std::string pluginTurtle() {
    std::string t = prefixes;
    t += "<" LUMIVECTOR_SCOPE__display ">\n"
         "    a lv2:ExtensionData ;\n"
         "    rdfs:comment \"The plug-in's latest picture for a UI in its process (ScopeDisplay).\" .\n\n";
    // The URI macros are joined to the text around them by the preprocessor, so they must stay
    // string literals. The statement is left open after lv2:port, and the loops and the notify
    // port below complete it.
    t += "<" LUMIVECTOR_SCOPE_URI ">\n"
         "    a lv2:Plugin, lv2:AnalyserPlugin ;\n"
         "    doap:name \"Lumivector\" ;\n"
         "    rdfs:comment \"A stereo phase scope: Lissajous Left/Right and Mid/Side, Polar Linear and "
         "Polar Circular. The audio passes through unchanged.\" ;\n"
         "    lv2:minorVersion 0 ;\n"
         "    lv2:microVersion 1 ;\n"
         "    lv2:optionalFeature lv2:hardRTCapable, urid:map, work:schedule ;\n"
         "    lv2:extensionData work:interface, <" LUMIVECTOR_SCOPE__display "> ;\n"
         "    lv2:port\n";
    for (const AudioPort& p : audioPorts) {
        t += "    [\n        a lv2:AudioPort, " + std::string(p.direction) + " ;\n";
        t += "        lv2:index " + std::to_string(p.index) + " ;\n";
        t += "        lv2:symbol " + turtleString(p.symbol) + " ;\n";
        t += "        lv2:name " + turtleString(p.name) + "\n    ],\n";
    }
    // The comma after the last setting's port is right only because the notify port follows; a
    // port added after that one has to take over its closing full stop.
    for (const SettingRecord& r : settingRecords)
        t += controlPort(r) + ",\n";
    // The last port ends the plug-in's statement with a full stop. Its minimum size comes from
    // notifyBufferBytes, so the room asked of the host follows the constant in the code.
    t += "    [\n"
         "        a lv2:OutputPort, atom:AtomPort ;\n"
         "        atom:bufferType atom:Sequence ;\n"
         "        lv2:index " +
         std::to_string(portNotify) +
         " ;\n"
         "        lv2:symbol \"notify\" ;\n"
         "        lv2:name \"Notify\" ;\n"
         "        lv2:portProperty lv2:connectionOptional ;\n"
         "        rsz:minimumSize " +
         std::to_string(notifyBufferBytes) + "\n    ] .\n";
    return t;
}

// The binaries and the seeAlso files are relative names, looked up beside the manifest. The two
// .ttl names must match those that main writes.
std::string manifestTurtle(bool withUi) {
    std::string t = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n"
                    "<" LUMIVECTOR_SCOPE_URI ">\n"
                    "    a lv2:Plugin ;\n"
                    "    lv2:binary <" LUMIVECTOR_PLUGIN_BINARY "> ;\n"
                    "    rdfs:seeAlso <lumivector.ttl> .\n";
    // The plug-in's ui:ui where hosts look for it: lilv reads the plug-in's own files and the
    // manifest, not the UI's file, before it lists a plug-in's UIs.
    if (withUi)
        t += "\n<" LUMIVECTOR_SCOPE_URI ">\n"
             "    ui:ui <" LUMIVECTOR_SCOPE_UI_URI "> .\n"
             "\n<" LUMIVECTOR_SCOPE_UI_URI ">\n"
             "    a ui:X11UI ;\n"
             "    ui:binary <" LUMIVECTOR_UI_BINARY "> ;\n"
             "    rdfs:seeAlso <lumivector_ui.ttl> .\n";
    return t;
}
