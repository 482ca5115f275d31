// One object of the GUI thread that other threads reach: installed by its owner, cleared when it goes, and
// used only through calls handed to its thread.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <mutex>

template <typename T>
class InstalledObject {
public:
    void Install(T* object)
    {
        std::lock_guard<std::mutex> hold(lock_);
        object_ = object;
    }
    // Called by the object's destructor: forgets it when it is the one installed.
    void Forget(T* object)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (object_.data() == object)
            object_ = nullptr;
    }
    // Runs `step(object)` on the object's thread (at once when called there); nothing without an object.
    template <typename Step>
    void Post(Step step)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!object_)
            return;
        QPointer<T> guard = object_;
        QMetaObject::invokeMethod(
            object_.data(),
            [guard, step] {
                if (guard)
                    step(guard.data());
            },
            Qt::AutoConnection);
    }
    // `read(object)` under the lock; `otherwise` without an object. For reads that are safe from any thread.
    template <typename Reader, typename Value>
    Value Read(Reader read, Value otherwise)
    {
        std::lock_guard<std::mutex> hold(lock_);
        return object_ ? read(object_.data()) : otherwise;
    }

private:
    std::mutex lock_;
    QPointer<T> object_;
};
