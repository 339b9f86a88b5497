#pragma once

#include <string>
#include <typeinfo>

// The name of a class as written in the source, with its namespaces; a pointer type gives the name of its target.
std::string TypeName(const std::type_info& type);

// The same without namespaces and template arguments.
std::string ShortTypeName(const std::type_info& type);
