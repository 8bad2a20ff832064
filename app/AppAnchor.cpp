// The app library holds the executable's parts that tests reach too (scenario runner, autopilot).
