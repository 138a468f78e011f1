/*
 * Looks up a chart's display text in the choices of the "Chart Type" setting, after a bounds
 * check.
 */
#include "effect/settings/ChartType.h"

#include "abi/SettingRecords.h"

static_assert(chartTypeCount == countOf(chartTypeChoices), "one chart per choice of \"Chart Type\"");

const char* chartTypeName(int type) {
    if (type < 0 || type >= chartTypeCount) return nullptr;
    return chartTypeChoices[type].text;
}
