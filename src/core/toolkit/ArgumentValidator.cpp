/*
 * Builds the error text from message and name, as in "Value cannot be null. (Parameter
 * 'injector')".
 */
#include "core/toolkit/ArgumentValidator.h"

ArgumentNullError::ArgumentNullError(std::string paramName, const std::string& message)
    : std::invalid_argument(message + " (Parameter '" + paramName + "')"), ParamName(std::move(paramName)) {}
