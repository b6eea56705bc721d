#pragma once
// The names of every stored key the game reads or writes, spelled exactly as the game has
// always spelled them ("Secore" included): a different spelling is a different key, and old
// progress would read as 0.
#include <string>
#include <string_view>

namespace sky {

namespace keys {
// Level being played: 1..10, or 11 after "Next" on the last level.
inline constexpr std::string_view Levels = "Levels";
// Level completed most recently (not the highest).
inline constexpr std::string_view Unlock = "Unlock";
// Highest level the level-lock display has opened; never goes down.
inline constexpr std::string_view UnlockStatus = "UnlockStatus";
// Score, and the balance costumes are priced against.
inline constexpr std::string_view Secore = "Secore";
// Car-shop balance.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view SelectedCar = "SelectedCar";
// Chosen costume.
inline constexpr std::string_view CurrentDriver = "CurrentDriver";
// Enemies defeated in the level being played.
inline constexpr std::string_view Enemy = "Enemy";
// Only ever set from outside the game.
inline constexpr std::string_view unlockMode1 = "unlockMode1";
// Read once by the car shop, never written.
inline constexpr std::string_view Restart = "Restart";
// The HUD's map: 1 keeps north up, anything else turns it with the camera.
inline constexpr std::string_view MapNorthUp = "MapNorthUp";

// Every key above that the game writes (cars and costumes have keys of their own, below). A key
// the game writes and this list lacks is reported by the random player (--monkey) as a fault.
inline constexpr std::string_view written[] = {Levels, Unlock,        UnlockStatus, Secore,    Coins,
                                               SelectedCar, CurrentDriver, Enemy,  MapNorthUp};
}  // namespace keys

// Car n bought: "Car" then n in decimal, no separator.
inline std::string carKey(int n) { return "Car" + std::to_string(n); }

// Costume n owned: n in decimal and nothing else.
inline std::string costumeKey(int n) { return std::to_string(n); }

}  // namespace sky
