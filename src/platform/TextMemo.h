#pragma once
// A small memo of answers looked up by a text, for a lookup that a load asks
// for every row with only a few distinct texts (content types, say). A text
// may sit in any of kWays slots from the one its hash chooses, so a few texts
// that share a hash do not keep pushing each other out; when all of them are
// taken, they are replaced in turn.

namespace platform {

template <typename Answer, std::size_t kSlots = 64, std::size_t kWays = 4>
class TextMemo {
public:
    // The answer for `key`: the remembered one, or `lookUp(key)`, remembered.
    template <typename LookUp>
    const Answer& Get(std::u16string_view key, LookUp lookUp) {
        std::size_t hash = key.size();
        for (char16_t c : key) hash = hash * 31 + c;
        const std::size_t first = hash % kSlots;
        Slot* free = nullptr;
        for (std::size_t way = 0; way < kWays; ++way) {
            Slot& slot = slots_[(first + way) % kSlots];
            if (slot.valid && slot.key == key) return slot.answer;
            if (!slot.valid && !free) free = &slot;
        }
        Slot& slot = free ? *free : slots_[(first + next_++ % kWays) % kSlots];
        slot.key.assign(key);
        slot.answer = lookUp(key);
        slot.valid = true;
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
    std::size_t next_ = 0;   // the way replaced next when all are taken
};

}  // namespace platform
