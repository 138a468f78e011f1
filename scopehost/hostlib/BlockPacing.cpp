#include "scopehost/hostlib/BlockPacing.h"

BlockPacer startPacer(int blockLength, double sampleRate, double now) {
    BlockPacer p;
    p.blockSeconds = sampleRate > 0 && blockLength > 0 ? blockLength / sampleRate : 0.0;
    // A block of 0 samples still goes at a sane rate rather than spinning.
    if (p.blockSeconds <= 0.0) p.blockSeconds = 0.01;
    p.nextDue = now;
    return p;
}

double secondsUntilDue(BlockPacer& pacer, double now) {
    if (now - pacer.nextDue > pacer.maxLagSeconds) {
        pacer.nextDue = now;
        ++pacer.resyncs;
    }
    const double wait = pacer.nextDue - now;
    return wait > 0.0 ? wait : 0.0;
}

void blockSent(BlockPacer& pacer) {
    pacer.nextDue += pacer.blockSeconds;
}
