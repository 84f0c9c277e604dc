#pragma once
#include <span>
#include <string>
#include <string_view>

// The holder a stored counter belongs to; each loads its own rows.
enum class ProfileHolder { infoPlayer, infoBoss, infoBuildConstruction };

// One counter of the profile: the static field it lives in, the store key it
// is kept under, its value type in the store and its value on a fresh store.
// Load, save, reset and the snapshot all go through the table of these.
struct ProfileField {
    ProfileHolder holder;
    const char* key;
    int* field;
    int defaultValue; // every counter starts at 0 (the store's reading of a missing key)
};

namespace profile {

// Every stored counter of the three holders, in the order they load.
std::span<const ProfileField> fields();
// The row of a static counter or of a key; null when it has none
// (`levelUpHP` is never stored).
const ProfileField* find(const int& field);
const ProfileField* findKey(std::string_view key);

// Reads a holder's counters from the store.
void load(ProfileHolder holder);
// Every counter (and levelUpHP) back to its value on a fresh store, in memory only.
void reset();

// The one way to change a stored counter: sets the static and writes its key
// to the store in the same step. A field outside the table is a programming
// error and throws std::logic_error.
void set(int& field, int value);
// Counters stay within +-kCounterLimit, so sums and "+ 1" of any two never overflow.
inline constexpr int kCounterLimit = 1'000'000'000;
inline void add(int& field, int delta) {
    const long long sum = static_cast<long long>(field) + delta;
    set(field, static_cast<int>(sum < -kCounterLimit ? -kCounterLimit : sum > kCounterLimit ? kCounterLimit : sum));
}

// A key of a family: the prefix followed by the bare decimal number
// ("HatOpen" and 7 give "HatOpen7").
std::string familyKey(std::string_view prefix, int id);

} // namespace profile

// Keys of the store that have no profile field, each spelled once; the Part
// that uses one reads and writes it itself. Families take a number with
// profile::familyKey.
namespace storeKey {
inline constexpr const char* HatOpen = "HatOpen";           // + hat id, int, 1 = owned
inline constexpr const char* SkinsOpen = "SkinsOpen";       // + skin id, int, 1 = owned
inline constexpr const char* GunOpen = "GunOpen";           // + gun id, int, never written
inline constexpr const char* countVideoSkin = "countVideoSkin"; // + skin id, int
inline constexpr const char* countVideoHat = "countVideoHat";   // + hat id, int
inline constexpr const char* KeyLevel = "KeyLevel";         // + level number, int, 1 = key taken
inline constexpr const char* BoxLevel = "BoxLevel";         // + level number, int, 1 = gift box taken
inline constexpr const char* timeDailySave = "timeDailySave"; // text, "yyyy:MM:dd"
inline constexpr const char* countToday = "countToday";       // int
inline constexpr const char* isFinishWaitTimeDaily = "isFinishWaitTimeDaily"; // int
inline constexpr const char* yearSave = "yearSave";           // int
inline constexpr const char* monthSave = "monthSave";         // int, 1 to 12
inline constexpr const char* daySave = "daySave";             // int
inline constexpr const char* isSpinReward = "isSpinReward";   // int
inline constexpr const char* timeRemaining = "timeRemaining"; // float, seconds
inline constexpr const char* DateQuit = "DateQuit";           // text, local date and time
inline constexpr const char* DateQuitUtc = "DateQuitUtc";     // text, the same leaving time in UTC
inline constexpr const char* TimeQuit = "TimeQuit";           // int, seconds
inline constexpr const char* isCollect = "isCollect";         // int
inline constexpr const char* language = "language";           // text, the player's choice ("de", "pt-BR")
} // namespace storeKey
