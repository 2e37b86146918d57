#include "qlink_im/im_serial.h"

#include <exception>

#include "qlink_base/nub_string.h"
#include "im/src/im_call.h"
#include "im/src/im_serial_rows.h"

namespace ms {
namespace im {

BaseContent::~BaseContent() = default;
TextContent::~TextContent() = default;
ImageContent::~ImageContent() = default;
FileContent::~FileContent() = default;
CommandContent::~CommandContent() = default;
VoiceContent::~VoiceContent() = default;
CustomContent::~CustomContent() = default;
NotifyContent::~NotifyContent() = default;
OperateContent::~OperateContent() = default;
StatusContent::~StatusContent() = default;

namespace {

void SetExtras(nub::Json::Value& body, const std::string& extras) {
  if (!extras.empty()) ParseStringToJson(body, "extras", extras);
}

// Present: exists and is not null, an empty array or an empty object.
bool Present(const nub::Json::Value& body, const char* key) { return !body[key].empty(); }

void ReadString(const nub::Json::Value& body, const char* key, std::string& field) {
  if (Present(body, key)) field = body[key].asString();
}

void ReadInt(const nub::Json::Value& body, const char* key, int32_t& field) {
  if (Present(body, key)) field = body[key].asInt();
}

// Body of the JSON-text contents: data parsed straight into the body.
nub::Json::Value JsonTextBody(const std::string& data, const char* notJson) {
  nub::Json::Value body;
  if (!JsonParse(data, body)) IM_LOG_WARN << notJson;
  return body;
}

template <typename T>
std::shared_ptr<BaseContent> ReadJsonText(const nub::Json::Value& body) {
  auto content = std::make_shared<T>();
  content->data = body.toStyledString();
  return content;
}

// Row numbers: an optional minus sign and the leading decimal digits,
// kept modulo 2^64; no digits read as 0.
uint64_t RowNumber(const std::string& text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  uint64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + static_cast<uint64_t>(text[i] - '0');
  return negative ? 0 - v : v;
}

uint64_t RowU64(const std::string& text) { return RowNumber(text); }
int32_t RowInt(const std::string& text) { return static_cast<int32_t>(static_cast<uint32_t>(RowNumber(text))); }
uint32_t RowLow32(const std::string& text) { return static_cast<uint32_t>(RowNumber(text)); }
uint64_t RowI64(const std::string& text) { return static_cast<uint64_t>(nub::atoll(text.c_str())); }

// The columns both message tables share, up to and including the body and sender.
void ReadRowHead(std::map<std::string, std::string>& row, IMMessage& msg) {
  msg.msg_id = RowU64(row["c_msg_id"]);
  msg.seq_id = RowU64(row["c_seq_id"]);
  msg.target_type = static_cast<TargetType>(RowInt(row["c_target_type"]));
  const int32_t type = RowInt(row["c_msg_type"]);
  if (type != 0) msg.msg_type = type;
  const std::string& text = row["c_msg_body"];
  nub::Json::Value body;
  if (!JsonParse(text, body)) {
    IM_LOG_WARN << " data parse failed. c_msg_body:" << text;
    body = nub::Json::Value();
  }
  msg.msg_body = ContentUnmarshal(msg.msg_type, body);
  msg.from_id = row["c_from_uid"];
  msg.from_name = row["c_from_name"];
}

void ReadRowTail(std::map<std::string, std::string>& row, IMMessage& msg) {
  msg.time = RowLow32(row["c_timestamp"]);
  msg.need_receipt = RowInt(row["c_need_receipt"]);
  msg.unread_count = RowInt(row["c_unread_count"]);
  msg.unread_mtime = RowLow32(row["c_unread_mtime"]);
}

}  // namespace

nub::Json::Value ContentMarshal(std::shared_ptr<BaseContent> content) {
  nub::Json::Value body;
  BaseContent* base = content.get();
  if (auto* c = dynamic_cast<TextContent*>(base)) {
    body["text"] = c->text;
  } else if (auto* c = dynamic_cast<ImageContent*>(base)) {
    if (c->media_id.empty()) {
      IM_LOG_ERROR << "image media id is empty";
      return nub::Json::Value();
    }
    body["media_id"] = c->media_id;
    if (!c->media_verify.empty()) body["media_verify"] = c->media_verify;
    if (c->width != 0) body["width"] = c->width;
    if (c->height != 0) body["height"] = c->height;
    if (!c->format.empty()) body["format"] = c->format;
    if (!c->hash.empty()) body["hash"] = c->hash;
    if (!c->thumbnail.empty()) body["thumbnail"] = c->thumbnail;
    if (c->fsize != 0) body["fsize"] = c->fsize;
  } else if (auto* c = dynamic_cast<FileContent*>(base)) {
    if (c->media_id.empty()) {
      IM_LOG_ERROR << "file media id is empty";
      return nub::Json::Value();
    }
    body["media_id"] = c->media_id;
    if (!c->media_verify.empty()) body["media_verify"] = c->media_verify;
    if (!c->file_name.empty()) body["file_name"] = c->file_name;
    if (c->fsize != 0) body["fsize"] = c->fsize;
  } else if (auto* c = dynamic_cast<VoiceContent*>(base)) {
    if (c->media_id.empty()) {
      IM_LOG_ERROR << "file media id is empty";
      return nub::Json::Value();
    }
    body["media_id"] = c->media_id;
    if (!c->media_verify.empty()) body["media_verify"] = c->media_verify;
    if (c->duration != 0) body["duration"] = c->duration;
    if (!c->hash.empty()) body["hash"] = c->hash;
    if (c->fsize != 0) body["fsize"] = c->fsize;
  } else if (auto* c = dynamic_cast<CommandContent*>(base)) {
    body = JsonTextBody(c->data, "CommandContent is not json!");
  } else if (auto* c = dynamic_cast<NotifyContent*>(base)) {
    body = JsonTextBody(c->data, "notify content is not json!");
  } else if (auto* c = dynamic_cast<StatusContent*>(base)) {
    body = JsonTextBody(c->data, "StatusContent is not json!");
  } else if (auto* c = dynamic_cast<OperateContent*>(base)) {
    body = JsonTextBody(c->data, "OperateContent is not json!");
  } else if (auto* c = dynamic_cast<CustomContent*>(base)) {
    nub::Json::Value parsed;
    if (JsonParse(c->data, parsed))
      body = parsed;
    else
      body = nub::Json::Value(c->data);
  } else {
    IM_LOG_ERROR << "unknown context";
    return body;
  }
  SetExtras(body, base->extras);
  return body;
}

std::shared_ptr<BaseContent> ContentUnmarshal(int msgType, const nub::Json::Value& body) {
  try {
    std::shared_ptr<BaseContent> content;
    switch (msgType) {
      case 1: {
        auto c = std::make_shared<TextContent>();
        c->text = body["text"].asString();
        content = c;
        break;
      }
      case 2: {
        auto c = std::make_shared<ImageContent>();
        ReadString(body, "media_id", c->media_id);
        ReadString(body, "media_verify", c->media_verify);
        ReadInt(body, "width", c->width);
        ReadInt(body, "height", c->height);
        ReadString(body, "format", c->format);
        ReadString(body, "hash", c->hash);
        ReadString(body, "thumbnail", c->thumbnail);
        ReadInt(body, "fsize", c->fsize);
        content = c;
        break;
      }
      case 3: {
        auto c = std::make_shared<FileContent>();
        ReadString(body, "media_id", c->media_id);
        ReadString(body, "media_verify", c->media_verify);
        ReadString(body, "file_name", c->file_name);
        ReadInt(body, "fsize", c->fsize);
        content = c;
        break;
      }
      case 5: {
        auto c = std::make_shared<VoiceContent>();
        ReadString(body, "media_id", c->media_id);
        ReadString(body, "media_verify", c->media_verify);
        ReadInt(body, "duration", c->duration);
        ReadString(body, "hash", c->hash);
        ReadInt(body, "fsize", c->fsize);
        content = c;
        break;
      }
      case 4:
        content = ReadJsonText<CommandContent>(body);
        break;
      case 7:
        content = ReadJsonText<CustomContent>(body);
        break;
      case 10:
        content = ReadJsonText<NotifyContent>(body);
        break;
      case 11:
        content = ReadJsonText<OperateContent>(body);
        break;
      case 13:
        content = ReadJsonText<StatusContent>(body);
        break;
      default:
        IM_LOG_ERROR << "unknown msgType:" << msgType;
        return nullptr;
    }
    content->extras = ParseExtras(body);
    return content;
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what();
  }
  return nullptr;
}

std::string ParseExtras(const nub::Json::Value& body) {
  // A custom body may be a bare string or number: it has no extras.
  if (!body.isObject()) return std::string();
  const nub::Json::Value& extras = body["extras"];
  if (extras.isObject()) return extras.toStyledString();
  if (extras.isString()) return extras.asString();
  return std::string();
}

void ParseStringToJson(nub::Json::Value& target, const std::string& key, const std::string& text) {
  try {
    nub::Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    nub::Json::Value parsed;
    std::string errors;
    if (reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) target[key] = parsed;
  } catch (const std::exception&) {
  }
}

void IMMsgNotificationMarshal(const IMMsgNotification& notification, nub::Json::Value& target) {
  if (!notification.title.empty()) target["title"] = notification.title;
  if (!notification.alert.empty()) target["alert"] = notification.alert;
}

int IMMsgNotificationUnmarshal(const nub::Json::Value& json, IMMsgNotification& notification) {
  try {
    notification.alert = json["alert"].asString();
    notification.title = json["title"].asString();
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what();
    return 1;
  }
  return 0;
}

int IMMessageMarshal(const IMMessage& msg, nub::Json::Value& target) {
  target["msg_type"] = msg.msg_type;
  target["msg_body"] = ContentMarshal(msg.msg_body);
  if (!msg.from_name.empty()) target["from_name"] = msg.from_name;
  if (msg.msg_expire != 0) target["msg_expire"] = msg.msg_expire;
  if (!msg.msg_notification.title.empty() || !msg.msg_notification.alert.empty()) {
    nub::Json::Value notification;
    IMMsgNotificationMarshal(msg.msg_notification, notification);
    target["msg_notification"] = notification;
  }
  if (!msg.target_appid.empty()) target["target_appid"] = msg.target_appid;
  target["target_id"] = msg.target_id;
  target["target_platform"] = msg.target_platform;
  target["target_type"] = static_cast<int32_t>(msg.target_type);
  target["need_receipt"] = msg.need_receipt;
  return 0;
}

int IMMessageBodyUnmarshal(const nub::Json::Value& json, IMMessage& msg) {
  try {
    msg.msg_id = json["msg_id"].asUInt64();
    msg.seq_id = json["seq_id"].asUInt64();
    const int type = json["msg_type"].asInt();
    if (type != 0) msg.msg_type = type;
    msg.msg_body = ContentUnmarshal(msg.msg_type, json["msg_body"]);
    msg.from_id = json["from_id"].asString();
    msg.from_name = json["from_name"].asString();
    msg.from_platform = json["from_platform"].asInt();
    msg.msg_expire = json["msg_expire"].asInt();
    msg.target_appid = json["target_appid"].asString();
    msg.target_id = json["target_id"].asString();
    msg.target_platform = json["target_platform"].asInt();
    msg.target_type = static_cast<TargetType>(json["target_type"].asInt());
    msg.time = static_cast<uint32_t>(json["time"].asUInt64());
    msg.need_receipt = json["need_receipt"].asInt();
    msg.unread_count = json["unread_count"].asInt();
    msg.tseq = json["tseq"].asUInt64();
    msg.unread_mtime = static_cast<uint32_t>(json["unread_mtime"].asUInt64());
    IMMsgNotificationUnmarshal(json["msg_notification"], msg.msg_notification);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what();
    return 1;
  }
  return 0;
}

int IMNotifyUnmarshal(const nub::Json::Value& json, IMNotify& notify) {
  notify.notify_id = json["notify_id"].asInt();
  const nub::Json::Value& data = json["notify_data"];
  notify.notify_data = data.toStyledString();
  notify.tseq = data["tseq"].asUInt64();
  return 0;
}

int IMMessageBodySingleUnmarshal(std::map<std::string, std::string>& row, IMMessage& msg) {
  ReadRowHead(row, msg);
  msg.target_id = row["c_to_uid"];
  msg.target_appid = row["c_to_app"];
  ReadRowTail(row, msg);
  return 0;
}

int IMMessageBodyGroupUnmarshal(std::map<std::string, std::string>& row, IMMessage& msg) {
  ReadRowHead(row, msg);
  msg.target_id = row["c_gid"];
  msg.target_appid = row["c_from_app"];
  ReadRowTail(row, msg);
  return 0;
}

int IMMessageBodyNotifyUnmarshal(std::map<std::string, std::string>& row, IMNotify& notify) {
  notify.tseq = RowU64(row["c_tseq"]);
  notify.notify_id = RowInt(row["c_notify_id"]);
  notify.notify_data = row["c_notify_data"];
  return 0;
}

Conversation IMConvUnmarshal(std::map<std::string, std::string>& row) {
  Conversation conv;
  conv.target_id = row["c_target_id"];
  conv.target_type = static_cast<TargetType>(RowInt(row["c_target_type"]));
  conv.read_seq = RowI64(row["c_read_seq"]);
  conv.sync_seq = RowI64(row["c_sync_seq"]);
  conv.last_seq = RowI64(row["c_last_seq"]);
  conv.last_time = RowI64(row["c_last_time"]);
  conv.sort_time = RowI64(row["c_sort_time"]);
  conv.top = RowInt(row["c_top"]);
  conv.not_disturb = RowInt(row["c_not_disturb"]);
  conv.custom = row["c_custom"];
  conv.extra = row["c_extra"];
  conv.draft = row["c_draft"];
  conv.unread = RowInt(row["c_unread"]);
  return conv;
}

Conversation IMConvUnmarshal(const nub::Json::Value& json) {
  Conversation conv;
  conv.target_type = static_cast<TargetType>(json["target_type"].asInt());
  conv.target_id = json["target_id"].asString();
  conv.read_seq = json["read_seq"].asUInt64();
  conv.ack_seq = json["ack_seq"].asUInt64();
  conv.last_seq = json["last_seq"].asUInt64();
  conv.last_time = json["last_time"].asUInt64();
  conv.top = json["top"].asInt();
  conv.not_disturb = json["not_disturb"].asInt();
  conv.custom = json["custom"].asString();
  conv.extra = json["extra"].asString();
  conv.unread = json["unread"].asInt();
  return conv;
}

}  // namespace im
}  // namespace ms
