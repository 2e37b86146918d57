// Demodulators from a modem configuration text: an optional
// "group,<total bits>,<bits per packet>," prefix, then "mfsk," with seven
// fields or "fdm," with five.
#pragma once

#include <memory>
#include <string>

#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/demodulator.h"

namespace ultrasound {

// Empty for a text it does not recognise, whose fields do not all parse, or
// whose values lie outside the supported limits (logged).
std::unique_ptr<IDemodulator> CreateDemodulator(std::string config);

// The fields after the modem keyword. A text that does not give a supported
// configuration logs an error and yields the configuration in use
// ("30,8,3,0.05,10,19000,18500", "30,16,4,3,10").
MfskConfig CreateMfskConfig(const std::string& fields);
FdmConfig CreateFdmConfig(const std::string& fields);

}  // namespace ultrasound
