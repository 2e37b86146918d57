// ICC profiles made with lcms2 for the tests.
#pragma once

#include <string>
#include <vector>

namespace apptest {

// An sRGB profile whose description is the text.
std::vector<unsigned char> MakeProfile(const std::wstring& description);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace apptest
