// The field table of a record type read from a CSV table: each field's column name and how a cell
// is stored into it. A record type lists its fields, in declaration order, in a static CsvFields().
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvCell.h"

template <class T>
struct CsvField {
    std::string_view name;
    // Stores the (non-empty) cell into the record; false when it does not convert (the field is
    // then left at its default).
    bool (*parse)(T& record, std::string_view cell, const CsvField& self) = nullptr;
    // Why a cell does not convert into this field.
    std::string (*explain)(std::string_view cell) = nullptr;
    alignas(8) unsigned char member[16]{};  // the field's member pointer, read back by `parse`

    bool Set(T& record, std::string_view cell, std::string& error) const {
        if (parse(record, cell, *this)) [[likely]]
            return true;
        error = explain(cell);
        return false;
    }
};

namespace csvfield_detail {

template <class T, class M>
bool ParseInto(T& record, std::string_view cell, const CsvField<T>& self) {
    M T::*member;
    std::memcpy(&member, self.member, sizeof member);
    if (csvcell::Parse(cell, record.*member)) return true;
    record.*member = M{};
    return false;
}

template <class M>
std::string Explain(std::string_view cell) {
    M ignored{};
    return csvcell::Convert(cell, ignored);
}

}  // namespace csvfield_detail

template <class T, class M>
CsvField<T> MakeCsvField(std::string_view name, M T::*member) {
    static_assert(sizeof member <= sizeof(CsvField<T>::member));
    CsvField<T> f;
    f.name = name;
    f.parse = &csvfield_detail::ParseInto<T, M>;
    f.explain = &csvfield_detail::Explain<M>;
    std::memcpy(f.member, &member, sizeof member);
    return f;
}
