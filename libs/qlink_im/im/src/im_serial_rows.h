// The local store's rows of the module's records: decoders over column name
// to column text.
#pragma once

#include <map>
#include <string>

#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

// Missing columns are added to the row as empty text.
int IMMessageBodySingleUnmarshal(std::map<std::string, std::string>& row, IMMessage& msg);
int IMMessageBodyGroupUnmarshal(std::map<std::string, std::string>& row, IMMessage& msg);
int IMMessageBodyNotifyUnmarshal(std::map<std::string, std::string>& row, IMNotify& notify);
Conversation IMConvUnmarshal(std::map<std::string, std::string>& row);

}  // namespace im
}  // namespace ms
