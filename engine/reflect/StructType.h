#pragma once
// A registered plain struct: its name and fields.

#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldInfo.h"

class StructType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
};
