// The UI's description: an X11 UI that takes pictures through instance access where the host
// offers it, and is told of the four controls and the notify port's block messages otherwise.
#include "lv2/ttl/Turtle.h"

#include "abi/SettingRecords.h"
#include "lv2/common/ScopeLv2.h"

std::string uiTurtle() {
    std::string t = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n"
                    "<" LUMIVECTOR_SCOPE_URI ">\n"
                    "    ui:ui <" LUMIVECTOR_SCOPE_UI_URI "> .\n\n"
                    "<" LUMIVECTOR_SCOPE_UI_URI ">\n"
                    "    a ui:X11UI ;\n"
                    "    lv2:requiredFeature urid:map ;\n"
                    "    lv2:optionalFeature ui:parent, ui:resize, ui:idleInterface, "
                    "<http://lv2plug.in/ns/ext/instance-access>, <http://lv2plug.in/ns/ext/data-access> ;\n"
                    "    lv2:extensionData ui:idleInterface, ui:showInterface ;\n"
                    "    ui:portNotification\n";
    for (const SettingRecord& r : settingRecords)
        t += "    [\n        ui:plugin <" LUMIVECTOR_SCOPE_URI "> ;\n        lv2:symbol " +
             turtleString(r.symbol) + " ;\n        ui:notifyType ui:floatProtocol\n    ],\n";
    t += "    [\n        ui:plugin <" LUMIVECTOR_SCOPE_URI "> ;\n        lv2:symbol \"notify\" ;\n"
         "        ui:notifyType atom:eventTransfer\n    ] .\n";
    return t;
}
