#pragma once
// Who has an encrypted database file open. Every connection to the file holds a shared lock
// on the file's companion "<file>.lock" for as long as it lives; a routine that replaces the
// file (a change of key, a restore) or moves its data elsewhere takes the lock alone, so it
// never pulls the file from under a program that would go on writing to the old one.
#include <QString>

class TFileUse {
public:
    enum class Mode { Shared, Exclusive };

    TFileUse() = default;
    // Shared: waits up to `waitMs` for an exclusive holder to finish. Exclusive: refused at
    // once when anyone else holds it. held() says whether the lock was taken.
    TFileUse(const QString &databasePath, Mode mode, int waitMs = 3000);
    ~TFileUse();
    TFileUse(TFileUse &&other) noexcept;
    TFileUse &operator=(TFileUse &&other) noexcept;
    TFileUse(const TFileUse &) = delete;
    TFileUse &operator=(const TFileUse &) = delete;

    bool held() const { return m_held; }
    // The companion file of a database file.
    static QString lockPath(const QString &databasePath);

private:
    void release();
    int m_fd = -1;
    bool m_held = false;
};

namespace FileUseText {
// "Another program is using the database ...", for refusals of an exclusive lock.
QString inUse(const QString &databasePath);
} // namespace FileUseText
