#pragma once
// The two progress rules that every mission's completion shares.
#include <cstdint>

namespace sky {

class Component;
class Log;
class StoredSettings;

// Marks the mission being played ("Levels") as the one completed most recently ("Unlock"),
// when it is a real level, 1..10. "Unlock" may go down when an earlier level is replayed;
// the lock display keeps the highest one itself. Callers that log pass their log and get
// "a = " and the level. Returns the level read.
std::int32_t RecordLevelCompleted(StoredSettings& store, Log* log);
// The same, from the component that saw the mission done, which also sounds the cue
// "complete": the jingle comes as the player finishes, before the panel's pause silences all.
std::int32_t RecordLevelCompleted(const Component& by, Log* log);

// Pays a reward into the score ("Secore"). The sum saturates at the int32 limits instead of
// wrapping, so a score at the top stays at the top.
void AddToScore(StoredSettings& store, std::int32_t amount);

}  // namespace sky
