#pragma once
#include <map>
#include <string>

// One value per screen class ("iPhone4", "iPhone5", "iPhone6", "iPhone6P", "iPad"), so a
// theme states its sizes, fonts and pictures side by side and gets the running device's.
using QLUIConfig = std::map<std::string, std::string>;

// The entry of the running screen class; "" when the dictionary has none.
std::string ql_configEntry(const QLUIConfig& config);
