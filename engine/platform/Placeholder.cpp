// The platform module starts here.
