#pragma once
// Stored form of user passwords: an Argon2id string ("$argon2id$v=19$m=…,t=…,p=…$salt$hash")
// with its own random salt and cost. Older accounts may still hold the password as plain text.
#include <QString>

// The hashed form of `password`. Raises RostivalError when the hash cannot be computed
// (out of memory).
QString HashPassword(const QString &password);

// True when `stored` is in the hashed form.
bool IsHashedPassword(const QString &stored);

// Checks a typed password against its stored form: the hash for a hashed value, otherwise a
// comparison as text without regard to letter case.
bool VerifyPassword(const QString &stored, const QString &typed);

// True when a hashed value was made with a lower cost than the current one and should be
// replaced after the next successful login.
bool PasswordNeedsRehash(const QString &stored);
