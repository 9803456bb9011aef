#pragma once
// A small memo of answers looked up by a text, for a lookup that a load asks
// for every row with only a few distinct texts (content types, say): each
// text has one slot, chosen by a hash of the text; a text meeting another in
// its slot replaces it.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

template <typename Answer, std::size_t kSlots = 64>
class TextMemo {
public:
    // The answer for `key`: the remembered one, or `lookUp(key)`, remembered.
    template <typename LookUp>
    const Answer& Get(std::u16string_view key, LookUp lookUp) {
        std::size_t hash = key.size();
        for (char16_t c : key) hash = hash * 31 + c;
        Slot& slot = slots_[hash % kSlots];
        if (!slot.valid || slot.key != key) {
            slot.key.assign(key);
            slot.answer = lookUp(key);
            slot.valid = true;
        }
        return slot.answer;
    }
    // Forgets every answer (the source they came from changed).
    void Forget() {
        for (Slot& slot : slots_) slot.valid = false;
    }

private:
    struct Slot {
        bool valid = false;
        std::u16string key;
        Answer answer{};
    };
    Slot slots_[kSlots];
};

}  // namespace platform
