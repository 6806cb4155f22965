// The field table of a record type read from a CSV table: each field's column name and how a cell
// is stored into it. A record type lists its fields, in declaration order, in a static CsvFields().
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvCell.h"

template <class T>
struct CsvField {
    std::string_view name;
    // Stores the (non-empty) cell into the record; returns what is wrong, empty on success.
    std::function<std::string(T&, std::string_view)> set;
};

template <class T, class M>
CsvField<T> MakeCsvField(std::string_view name, M T::*member) {
    return CsvField<T>{name, [member](T& record, std::string_view cell) {
                           return csvcell::Convert(cell, record.*member);
                       }};
}
