/*
 * Constructs and destroys the module where the types behind its unique_ptr members are complete.
 */
#include "Module1.h"

#include "ActivityDatabase.h"
#include "PasswordSource.h"

namespace boardfeed {

Module1::Module1() : Passwords(std::make_unique<StoredPasswords>()) {}

Module1::~Module1() = default;

} // namespace boardfeed
