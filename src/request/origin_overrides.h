// Developer overrides of the cloud origins from the environment, for a
// program pointed at a test cloud: CORVANE_ACCOUNT_ORIGIN,
// CORVANE_WECHAT_ORIGIN and CORVANE_WECHAT_POLL_ORIGIN replace the account
// service, WeChat's open platform and its long poll (production and test
// alike); CORVANE_CLOUD_CA names the PEM file those origins are trusted by.
#pragma once

namespace request {

// Applies the set variables before any origin is read; false (and nothing
// applied) when one of them is not an http or https origin, or when the
// origins are already in use. True when none is set.
bool ApplyOriginOverrides();

}  // namespace request
