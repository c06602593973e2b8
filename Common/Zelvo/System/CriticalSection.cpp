/*
 * Wraps one pthread mutex, whose recursive type must be chosen before initialisation because an
 * existing mutex cannot change it.
 */
#include "Zelvo/System/CriticalSection.h"

namespace Zelvo {
namespace System {

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex, &attributes);
    // The initialised mutex no longer depends on the attributes.
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&mutex);
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(&mutex);
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(&mutex);
}

} // namespace System
} // namespace Zelvo
