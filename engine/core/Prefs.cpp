// Key-value store: placeholder.
