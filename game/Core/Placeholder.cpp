// Core records start here.
