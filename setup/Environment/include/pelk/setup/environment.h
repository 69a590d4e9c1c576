#pragma once
// The environment library ("Environment.System", "Environment.User", "Environment.Process"):
// variables read, written and listed at the machine, user and process levels. The machine and
// user levels live in the registry (a machine-wide write needs administrator rights and raises
// setup::RegistryError without them); the process level is this process's environment.

#include <QString>

#include "pelk/setup/System.h"

namespace environment {

class IEnvironment {
public:
    virtual ~IEnvironment() = default;
    virtual QString Environment(const QString& strName) = 0;
    virtual void setEnvironment(const QString& strName, const QString& value) = 0;
    // Built at the first read and kept for the object's life.
    virtual const setup::cValuePairs& List() = 0;
};

using CreateFn = IEnvironment*();
inline constexpr const char* kCreateSystem = "CreateSystem";
inline constexpr const char* kCreateUser = "CreateUser";
inline constexpr const char* kCreateProcess = "CreateProcess";

}  // namespace environment
