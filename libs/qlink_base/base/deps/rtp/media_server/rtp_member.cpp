#include "rtp_member.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

extern "C" {

rtp_member_t* rtp_member_create(uint32_t ssrc) {
  rtp_member_t* member = static_cast<rtp_member_t*>(calloc(1, sizeof(rtp_member_t)));
  if (!member) return nullptr;
  member->ref = 1;
  member->ssrc = ssrc;
  member->rtcp_sr.ssrc = ssrc;
  member->jitter = 0.0;
  member->rtp_probation = 2;
  member->rtp_seq_bad = 65537;
  return member;
}

void rtp_member_addref(rtp_member_t* member) { ++member->ref; }

void rtp_member_release(rtp_member_t* member) {
  if (!member || --member->ref > 0) return;
  for (auto& item : member->sdes) free(item.data);
  free(member);
}

int rtp_member_setvalue(rtp_member_t* member, int item, const uint8_t* data, int bytes) {
  if (item < 0 || item >= 9 || bytes < 0 || bytes >= 256 || (bytes > 0 && !data)) return -1;
  rtcp_sdes_item_t* sdes = &member->sdes[item];
  if (bytes > sdes->len) {
    void* grown = realloc(sdes->data, bytes);
    if (!grown) return -1;
    sdes->data = static_cast<uint8_t*>(grown);
  }
  if (bytes > 0) memcpy(sdes->data, data, bytes);
  sdes->pt = static_cast<uint8_t>(item);
  sdes->len = static_cast<uint8_t>(bytes);
  return 0;
}

rtp_member_list_t* rtp_member_list_create(void) {
  return static_cast<rtp_member_list_t*>(calloc(1, sizeof(rtp_member_list_t)));
}

void rtp_member_list_destroy(rtp_member_list_t* list) {
  if (!list) return;
  for (int i = 0; i < list->count; i++) rtp_member_release(rtp_member_list_get(list, i));
  free(list->ptr);
  free(list);
}

int rtp_member_list_count(rtp_member_list_t* list) { return list->count; }

rtp_member_t* rtp_member_list_get(rtp_member_list_t* list, int index) {
  if (index < 0 || index >= list->count) return nullptr;
  return index < 2 ? list->members[index] : list->ptr[index - 2];
}

rtp_member_t* rtp_member_list_find(rtp_member_list_t* list, uint32_t ssrc) {
  for (int i = 0; i < list->count; i++) {
    rtp_member_t* member = rtp_member_list_get(list, i);
    if (member->ssrc == ssrc) return member;
  }
  return nullptr;
}

int rtp_member_list_add(rtp_member_list_t* list, rtp_member_t* member) {
  if (list->count >= 2) {
    if (list->count - 2 >= list->capacity) {
      void* grown = realloc(list->ptr, (list->capacity + 8) * sizeof(rtp_member_t*));
      if (!grown) return -ENOMEM;
      list->ptr = static_cast<rtp_member_t**>(grown);
      list->capacity += 8;
    }
    list->ptr[list->count - 2] = member;
  } else {
    list->members[list->count] = member;
  }
  rtp_member_addref(member);
  list->count++;
  return 0;
}

int rtp_member_list_delete(rtp_member_list_t* list, uint32_t ssrc) {
  for (int i = 0; i < list->count; i++) {
    rtp_member_t* member = rtp_member_list_get(list, i);
    if (member->ssrc != ssrc) continue;
    // Close the gap, keeping the others in order.
    for (int j = i + 1; j < list->count; j++) {
      rtp_member_t* next = rtp_member_list_get(list, j);
      if (j - 1 < 2)
        list->members[j - 1] = next;
      else
        list->ptr[j - 3] = next;
    }
    list->count--;
    rtp_member_release(member);
    return 0;
  }
  return -1;
}

}  // extern "C"
