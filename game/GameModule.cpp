// The game library's anchor: components register themselves from their own files.
