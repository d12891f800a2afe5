// Message maps of the class library: each class that declares one has a static table of
// {message, notification code, control id, handler signature, pointer to member}; dispatch walks
// the class's table, then its base class's, and calls the first entry that matches.
#pragma once

#include "platform/base.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"

class CCmdTarget;
class CWnd;

enum class MessageSignature : UINT {
  End,            // ends a table
  Void,           // void ()
  Timer,          // void (UINT_PTR nIDEvent)
  SysCommand,     // void (UINT nID, LPARAM lParam)
  QueryDragIcon,  // HCURSOR ()
  Message,        // LRESULT (WPARAM, LPARAM)
};

// A handler as a pointer to a member of the class that defines the map's root; the signature
// says which member of the union holds it.
union MessageHandler {
  void (CCmdTarget::*command)();
  void (CWnd::*timer)(UINT_PTR);
  void (CWnd::*sysCommand)(UINT, LPARAM);
  HCURSOR (CWnd::*queryDragIcon)();
  LRESULT (CWnd::*message)(WPARAM, LPARAM);
};

struct MessageMapEntry {
  UINT message;
  UINT code;  // the notification code of WM_COMMAND, else 0
  UINT id;    // the control id of WM_COMMAND, else 0
  MessageSignature signature;
  MessageHandler handler;
};

struct MessageMap {
  const MessageMap* (*base)();  // null for the root class
  const MessageMapEntry* entries;
};

// The root of the classes that take messages through a map.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};

// The first entry of the class's map or of its bases' maps that takes the message; null for none.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam);

#define DECLARE_MESSAGE_MAP()                   \
 public:                                        \
  static const MessageMap* GetThisMessageMap(); \
  const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MessageMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                    \
  {                                                                          \
    0, 0, 0, MessageSignature::End, { .command = nullptr }                   \
  }                                                                          \
  }                                                                          \
  ;                                                                          \
  static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                               \
  }

// One entry: the handler converted to the union member `field` of its signature.
#define XJ_MAP_ENTRY(message, code, id, signature, field, member) \
  {static_cast<UINT>(message),                                    \
   static_cast<UINT>(code),                                       \
   static_cast<UINT>(id),                                         \
   MessageSignature::signature,                                   \
   {.field = static_cast<decltype(MessageHandler::field)>(member)}},
// A WM_COMMAND notification of one control to a member void ().
#define XJ_MAP_COMMAND(code, id, member) XJ_MAP_ENTRY(WM_COMMAND, code, id, Void, command, member)

#define ON_WM_PAINT() XJ_MAP_ENTRY(WM_PAINT, 0, 0, Void, command, &ThisClass::OnPaint)
#define ON_WM_TIMER() XJ_MAP_ENTRY(WM_TIMER, 0, 0, Timer, timer, &ThisClass::OnTimer)
#define ON_WM_SYSCOMMAND() \
  XJ_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, SysCommand, sysCommand, &ThisClass::OnSysCommand)
#define ON_WM_QUERYDRAGICON() \
  XJ_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, QueryDragIcon, queryDragIcon, &ThisClass::OnQueryDragIcon)
#define ON_MESSAGE(msg, member) XJ_MAP_ENTRY(msg, 0, 0, Message, message, member)
#define ON_BN_CLICKED(id, member) XJ_MAP_COMMAND(BN_CLICKED, id, member)
#define ON_EN_CHANGE(id, member) XJ_MAP_COMMAND(EN_CHANGE, id, member)
#define ON_LBN_SELCHANGE(id, member) XJ_MAP_COMMAND(LBN_SELCHANGE, id, member)
#define ON_LBN_DBLCLK(id, member) XJ_MAP_COMMAND(LBN_DBLCLK, id, member)
#define ON_LBN_SETFOCUS(id, member) XJ_MAP_COMMAND(LBN_SETFOCUS, id, member)
#define ON_LBN_KILLFOCUS(id, member) XJ_MAP_COMMAND(LBN_KILLFOCUS, id, member)
#define ON_LBN_SELCANCEL(id, member) XJ_MAP_COMMAND(LBN_SELCANCEL, id, member)
