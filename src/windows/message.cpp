// Window messages.
#include "windows/message.h"

TMessage::TMessage(int type, str const& text, TWindow* target) : mType(type), mText(text), mTarget(target)
{
}

intptr_t TMessage::ClassId()
{
    // The address of this function is the id, unique within the program.
    return reinterpret_cast<intptr_t>(&TMessage::ClassId);
}
