#include "scopehost/report/InputFlags.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}

double dbOf(double amplitude) {
    return amplitude > 0 ? std::max(-120.0, std::min(120.0, 20.0 * std::log10(amplitude))) : -120.0;
}

std::string dcLine(const char* side, double mean, double db) {
    char text[96];
    std::snprintf(text, sizeof text, "DC on the %s channel: %+.2f %% of full scale (%.1f dBFS)", side,
                  100.0 * mean, db);
    return text;
}

} // namespace

void addInputSums(InputSums& into, const InputSums& more) {
    into.frames += more.frames;
    into.sumL += more.sumL;
    into.sumR += more.sumR;
    into.sumLL += more.sumLL;
    into.sumRR += more.sumRR;
    into.sumDiff2 += more.sumDiff2;
    into.sumSum2 += more.sumSum2;
}

void addInputFrames(InputSums& s, const double* left, const double* right, size_t n) {
    double sl = 0, sr = 0, sll = 0, srr = 0, sd = 0, ss = 0;
    for (size_t i = 0; i < n; ++i) {
        const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
        sl += l;
        sr += r;
        sll += l * l;
        srr += r * r;
        sd += (l - r) * (l - r);
        ss += (l + r) * (l + r);
    }
    s.frames += static_cast<int64_t>(n);
    s.sumL += sl;
    s.sumR += sr;
    s.sumLL += sll;
    s.sumRR += srr;
    s.sumDiff2 += sd;
    s.sumSum2 += ss;
}

InputFlags inputFlags(const InputSums& s, int fileChannels, double dcThresholdDbfs) {
    InputFlags f;
    f.channels = fileChannels;
    f.monoSource = fileChannels == 1;
    f.droppedChannels = std::max(0, fileChannels - 2);
    if (s.frames <= 0) return f;
    const double n = static_cast<double>(s.frames);
    f.dcLeft = s.sumL / n;
    f.dcRight = s.sumR / n;
    f.dcLeftDbfs = dbOf(std::fabs(f.dcLeft));
    f.dcRightDbfs = dbOf(std::fabs(f.dcRight));
    f.dcLeftFlagged = f.dcLeft != 0 && f.dcLeftDbfs > dcThresholdDbfs;
    f.dcRightFlagged = f.dcRight != 0 && f.dcRightDbfs > dcThresholdDbfs;
    if (f.monoSource) {
        // Both sides are the one channel: a flag on either says it.
        f.dcRightFlagged = false;
        return f;
    }
    // Levels about each channel's mean: DC alone is no sound.
    const double varL = std::max(0.0, s.sumLL / n - f.dcLeft * f.dcLeft);
    const double varR = std::max(0.0, s.sumRR / n - f.dcRight * f.dcRight);
    const double silent = std::pow(10.0, inputSilentDbfs / 10.0);
    f.leftSilent = varL < silent && varR >= silent;
    f.rightSilent = varR < silent && varL >= silent;
    const double sum2 = s.sumSum2 / n, diff2 = s.sumDiff2 / n;
    f.dualMono = sum2 >= 4 * silent && (diff2 == 0 || diff2 < sum2 * std::pow(10.0, inputDualMonoDb / 10.0));
    return f;
}

std::vector<std::string> inputFlagLines(const InputFlags& f) {
    std::vector<std::string> lines;
    if (f.monoSource) lines.push_back("mono source: one channel, played on both");
    if (f.dualMono) lines.push_back("dual mono: the two channels carry the same signal");
    if (f.leftSilent) lines.push_back("the left channel is silent");
    if (f.rightSilent) lines.push_back("the right channel is silent");
    if (f.droppedChannels > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%d channel%s beyond the first two dropped (the file has %d)",
                      f.droppedChannels, f.droppedChannels == 1 ? "" : "s", f.channels);
        lines.push_back(text);
    }
    if (f.dcLeftFlagged) lines.push_back(dcLine(f.monoSource ? "one" : "left", f.dcLeft, f.dcLeftDbfs));
    if (f.dcRightFlagged) lines.push_back(dcLine("right", f.dcRight, f.dcRightDbfs));
    return lines;
}
