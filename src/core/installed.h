// The one instance of an interface that a layer defines and a layer above it installs.
#pragma once

template <class T>
class TInstalled {
public:
    // The installed instance; null when there is none.
    static T* GetInstance() { return sInstance; }
    static void SetInstance(T* instance) { sInstance = instance; }

private:
    static inline T* sInstance = nullptr;
};
