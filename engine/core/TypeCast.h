#pragma once
// dynamic_cast<T*> with the answer remembered per dynamic type. GCC's
// dynamic_cast walks the class tree and compares type names with strcmp at
// each step (type_info names are not merged across shared objects), and the
// component look-ups of scene walks, UI hit tests and the pilot make
// thousands of them a frame; a hit here is a table read and an add.
//
// The answer for one dynamic type never changes: the offset of the T part
// from the Base part is fixed by the layout of the most derived class (no
// class of the game's inherits virtually). Each thread keeps its own table.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

template <class T, class Base>
class TypeCast {
public:
    static T* Of(Base* p) {
        if constexpr (std::is_base_of_v<T, Base>) {
            return p;
        } else {
            if (!p) return nullptr;
            const std::type_info* type = &typeid(*p);
            Entry& e = table_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
            if (e.type != type) {
                T* t = dynamic_cast<T*>(p);
                e.type = type;
                e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : kNone;
                return t;
            }
            if (e.offset == kNone) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(p) + e.offset);
        }
    }

private:
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static constexpr std::size_t kEntries = 64;
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // not a T
    static thread_local inline Entry table_[kEntries]{};
};
