// The module's message records (messages, their contents, notifications,
// conversations) and their JSON forms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qlink_base/nub_json.h"

namespace ms {
namespace im {

// What a message or conversation is addressed to.
enum class TargetType : int32_t {
  SINGLE = 1,
  GROUP = 2,
  ROOM = 3,
};

// Root of the content classes; contents are owned through
// std::shared_ptr<BaseContent> and found by dynamic_cast.
class BaseContent {
 public:
  BaseContent() = default;
  virtual ~BaseContent();

  std::string extras;  // normally JSON text; empty when none
  int32_t type = 0;    // the msg_type of the concrete class

 protected:
  explicit BaseContent(int32_t t) : type(t) {}
};

class TextContent : public BaseContent {
 public:
  TextContent() : BaseContent(1) {}
  ~TextContent() override;

  std::string text;
};

class ImageContent : public BaseContent {
 public:
  ImageContent() : BaseContent(2) {}
  ~ImageContent() override;

  std::string media_id;
  std::string media_verify;
  int32_t width = 0;
  int32_t height = 0;
  std::string format;
  std::string hash;
  std::string thumbnail;
  int32_t fsize = 0;
};

class FileContent : public BaseContent {
 public:
  FileContent() : BaseContent(3) {}
  ~FileContent() override;

  std::string media_id;
  std::string media_verify;
  std::string file_name;
  int32_t fsize = 0;
};

class CommandContent : public BaseContent {
 public:
  CommandContent() : BaseContent(4) {}
  ~CommandContent() override;

  std::string data;  // JSON text
};

class VoiceContent : public BaseContent {
 public:
  VoiceContent() : BaseContent(5) {}
  ~VoiceContent() override;

  std::string media_id;
  std::string media_verify;
  int32_t duration = 0;
  std::string hash;
  int32_t fsize = 0;
};

class CustomContent : public BaseContent {
 public:
  CustomContent() : BaseContent(7) {}
  ~CustomContent() override;

  std::string data;  // JSON text or any text
};

class NotifyContent : public BaseContent {
 public:
  NotifyContent() : BaseContent(10) {}
  ~NotifyContent() override;

  std::string data;  // JSON text
};

class OperateContent : public BaseContent {
 public:
  OperateContent() : BaseContent(11) {}
  ~OperateContent() override;

  std::string data;  // JSON text
};

class StatusContent : public BaseContent {
 public:
  StatusContent() : BaseContent(13) {}
  ~StatusContent() override;

  std::string data;  // JSON text
};

// Title and alert of the push notification that goes with a message.
struct IMMsgNotification {
  std::string title;
  std::string alert;
};

// One chat message. Copies share msg_body.
struct IMMessage {
  uint64_t msg_id = 0;
  uint64_t seq_id = 0;
  uint32_t time = 0;  // seconds of Unix time
  TargetType target_type = static_cast<TargetType>(0);
  std::string target_id;  // user id, or group or room id in decimal
  int32_t target_platform = 0;
  std::string target_appid;
  int32_t msg_expire = 0;
  IMMsgNotification msg_notification;
  int32_t msg_type = 0;
  std::shared_ptr<BaseContent> msg_body;
  std::string from_id;
  int32_t from_platform = 0;
  std::string from_name;
  int32_t need_receipt = 0;
  int32_t unread_count = 0;
  uint32_t unread_mtime = 0;
  uint64_t tseq = 0;
};

// A system notification addressed to the user.
struct IMNotify {
  int32_t notify_id = 0;
  uint64_t tseq = 0;
  std::string notify_data;  // JSON text
};

struct Conversation {
  TargetType target_type = static_cast<TargetType>(0);
  std::string target_id;
  uint64_t read_seq = 0;
  uint64_t ack_seq = 0;   // server list only
  uint64_t sync_seq = 0;  // local store only
  uint64_t last_seq = 0;
  uint64_t last_time = 0;
  int32_t top = 0;
  int32_t not_disturb = 0;
  uint64_t sort_time = 0;  // local store only
  std::string custom;
  std::string extra;
  std::string draft;  // local store only
  int32_t unread = 0;
};

// The body of content as JSON; null when it cannot be encoded.
nub::Json::Value ContentMarshal(std::shared_ptr<BaseContent> content);
// A new content of msgType read from body; empty for a type without a
// content class or when a member cannot be read.
std::shared_ptr<BaseContent> ContentUnmarshal(int msgType, const nub::Json::Value& body);
// Styled text of an object "extras", the text of a string one, else "".
std::string ParseExtras(const nub::Json::Value& body);
// target[key] = the parsed text, when text is JSON and target takes members.
void ParseStringToJson(nub::Json::Value& target, const std::string& key, const std::string& text);

void IMMsgNotificationMarshal(const IMMsgNotification& notification, nub::Json::Value& target);
// 0, or 1 after a member that cannot be read (the ones before stay set).
int IMMsgNotificationUnmarshal(const nub::Json::Value& json, IMMsgNotification& notification);

int IMMessageMarshal(const IMMessage& msg, nub::Json::Value& target);
// 0, or 1 after a member that cannot be read (the ones before stay set).
int IMMessageBodyUnmarshal(const nub::Json::Value& json, IMMessage& msg);
// Throws what the JSON library throws.
int IMNotifyUnmarshal(const nub::Json::Value& json, IMNotify& notify);

// Throws what the JSON library throws.
Conversation IMConvUnmarshal(const nub::Json::Value& json);

}  // namespace im
}  // namespace ms
