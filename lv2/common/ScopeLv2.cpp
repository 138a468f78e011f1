/*
 * Converts control port floats into accepted settings, and packs and unpacks the atom messages
 * that carry sample blocks from the plug-in to a UI. mapScopeUrids has to fill the ids first,
 * since the writer labels atoms with them and the reader compares against them. writeBlockMessages
 * lays events back to back in the host's buffer; readBlockMessage checks the same nesting from the
 * outside in before it hands out a pointer into the atom. No state is kept between calls.
 */
#include "lv2/common/ScopeLv2.h"

#include <cmath>
#include <cstring>

#include "effect/settings/SettingsRules.h"

// The writer advances by blockEventBytes while the structs place the fields, so the two must
// agree: 16 + 8 + 16 + 8 = 48 bytes before the samples.
static_assert(sizeof(LV2_Atom_Event) + sizeof(LV2_Atom_Object_Body) + sizeof(LV2_Atom_Property_Body) +
                      sizeof(LV2_Atom_Vector_Body) ==
                  blockEventBytes(0),
              "a block event's layout");

namespace {

// Nearest whole number of a finite float, halves away from zero; false for NaN and infinities.
bool wholeValue(float value, double& whole) {
    // NaN has to stop here: it is neither below lower nor above upper, so it would pass the
    // callers' range tests and reach their int casts.
    if (!std::isfinite(value)) return false;
    whole = std::round(static_cast<double>(value));
    return true;
}

} // namespace

int sampleCountFromPort(float value, int current) {
    double n = 0;
    // The range is tested on the double, so a huge port value never reaches the int cast. 0.5
    // rounds to 1 and is accepted; 0.4 rounds to 0 and keeps current.
    if (!wholeValue(value, n) || n < samplesSetting.lower || n > samplesSetting.upper) return current;
    return static_cast<int>(n);
}

int normalizeFromPort(float value, int current) {
    // NaN > 0 is false, so without this test a NaN would switch normalizing off.
    if (std::isnan(value)) return current;
    return value > 0.0f ? 1 : 0;
}

double smoothingFromPort(float value, double current) {
    if (!acceptSmoothing(value)) return current;
    return clampSmoothing(value);
}

int chartTypeFromPort(float value, int current) {
    double t = 0;
    if (!wholeValue(value, t) || t < chartTypeSetting.lower || t > chartTypeSetting.upper) return current;
    return static_cast<int>(t);
}

bool mapScopeUrids(const LV2_URID_Map* map, ScopeUrids& ids) {
    if (!map || !map->map) return false;
    ids.atomObject = map->map(map->handle, LV2_ATOM__Object);
    ids.atomVector = map->map(map->handle, LV2_ATOM__Vector);
    ids.atomFloat = map->map(map->handle, LV2_ATOM__Float);
    ids.atomSequence = map->map(map->handle, LV2_ATOM__Sequence);
    ids.atomFrameTime = map->map(map->handle, LV2_ATOM__frameTime);
    ids.block = map->map(map->handle, LUMIVECTOR_SCOPE__Block);
    ids.frames = map->map(map->handle, LUMIVECTOR_SCOPE__frames);
    return true;
}

uint32_t writeBlockMessages(LV2_Atom_Sequence* sequence, const ScopeUrids& ids, const float* left,
                            const float* right, uint32_t frames) {
    if (!sequence) return 0;
    // Has to be read first: the same field is overwritten below with the size of the content.
    const uint32_t capacity = sequence->atom.size;
    if (capacity < sizeof(LV2_Atom_Sequence)) return 0;
    sequence->atom.type = ids.atomSequence;
    // An atom's size leaves out its own header, so an empty sequence counts just its body; each
    // finished event then adds its full length.
    sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
    sequence->body.unit = ids.atomFrameTime;
    sequence->body.pad = 0;
    // Bytes after the sequence's header, and where the next event goes.
    uint32_t room = capacity - static_cast<uint32_t>(sizeof(LV2_Atom_Sequence));
    uint8_t* at = reinterpret_cast<uint8_t*>(sequence + 1);
    uint32_t sent = 0;
    // Room for one whole frame (56 bytes) is required, so the division below gives at least 1 and
    // the loop always advances.
    while (sent < frames && room >= blockEventBytes(1)) {
        uint32_t count = frames - sent < blockMessageFrames ? frames - sent : blockMessageFrames;
        // With 100 bytes left, (100 - 48) / 8 gives 6 frames, a 96-byte event; the 4 bytes that
        // remain end the loop.
        if (blockEventBytes(count) > room) count = (room - blockEventBytes(0)) / 8;
        const uint32_t bytes = blockEventBytes(count);

        auto* event = reinterpret_cast<LV2_Atom_Event*>(at);
        event->time.frames = sent;
        event->body.type = ids.atomObject;
        event->body.size = bytes - static_cast<uint32_t>(sizeof(LV2_Atom_Event));
        auto* object = reinterpret_cast<LV2_Atom_Object_Body*>(event + 1);
        object->id = 0;
        object->otype = ids.block;
        auto* property = reinterpret_cast<LV2_Atom_Property_Body*>(object + 1);
        property->key = ids.frames;
        property->context = 0;
        property->value.type = ids.atomVector;
        property->value.size = static_cast<uint32_t>(sizeof(LV2_Atom_Vector_Body)) + 8 * count;
        auto* vector = reinterpret_cast<LV2_Atom_Vector_Body*>(property + 1);
        vector->child_size = sizeof(float);
        vector->child_type = ids.atomFloat;
        float* samples = reinterpret_cast<float*>(vector + 1);
        for (uint32_t i = 0; i < count; ++i) {
            samples[2 * i] = left ? left[sent + i] : 0.0f;
            samples[2 * i + 1] = right ? right[sent + i] : 0.0f;
        }

        at += bytes;
        room -= bytes;
        sequence->atom.size += bytes;
        sent += count;
    }
    return sent;
}

bool readBlockMessage(const LV2_Atom* atom, const ScopeUrids& ids, BlockMessageView& view) {
    // Ids that were never mapped are 0, and an atom of type 0 would then match; the zero test
    // rejects it.
    if (!atom || atom->type != ids.atomObject || ids.atomObject == 0) return false;
    const uint32_t header = sizeof(LV2_Atom_Object_Body) + sizeof(LV2_Atom_Property_Body);
    // Comes before any body field is read, and also keeps atom->size - header below from wrapping
    // around.
    if (atom->size < header + sizeof(LV2_Atom_Vector_Body)) return false;
    const auto* object = reinterpret_cast<const LV2_Atom_Object_Body*>(atom + 1);
    const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(object + 1);
    if (object->otype != ids.block || property->key != ids.frames || property->value.type != ids.atomVector)
        return false;
    const uint32_t valueSize = property->value.size;
    if (valueSize < sizeof(LV2_Atom_Vector_Body) || valueSize > atom->size - header) return false;
    const auto* vector = reinterpret_cast<const LV2_Atom_Vector_Body*>(property + 1);
    if (vector->child_type != ids.atomFloat || vector->child_size != sizeof(float)) return false;
    const uint32_t bytes = valueSize - static_cast<uint32_t>(sizeof(LV2_Atom_Vector_Body));
    if (bytes % (2 * sizeof(float)) != 0) return false;
    view.interleaved = reinterpret_cast<const float*>(vector + 1);
    view.frames = bytes / (2 * sizeof(float));
    return true;
}
