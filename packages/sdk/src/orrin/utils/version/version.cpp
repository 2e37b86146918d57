#include "orrin/utils/version/version.h"

namespace kvs::utils {

std::string GetVersionName() { return "R.3.30.16.2-cc016a7"; }

}  // namespace kvs::utils
