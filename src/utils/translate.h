// The interface language: chosen once at start from the preferred languages
// among the translations in the resources (":/<name>.qm"), English last;
// CORVANE_QT_LANG_NAME forces a name.
#pragma once

#include <QString>

namespace utils {

// Loads and installs the translation; failures are logged only.
void Translate();
// The language name in use ("zh_CN", "en_US", ...); may be empty.
QString GetUiLang();
// Whether GetUiLang() was "zh_CN", "zh_HK" or "zh_TW" at the first call.
bool IsCN();

// The tag joiner: "zh-Hans-CN" gives "zh_CN", "en" gives "en_en", a tag of
// fewer than 2 characters stays as it is.
QString GetUiLang(const QString& tag);

}  // namespace utils
