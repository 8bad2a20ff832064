#pragma once
// A component type's entry in the type table. The component's .cpp defines
// it, and the initializer builds and commits the table:
//
//   template <>
//   const bool ComponentTable<Lamp>::registered = ComponentRegistration<Lamp>("Lamp")
//       .Field("bulb", &Lamp::bulb)
//       .Commit();
//
// The initializer is in the scope of ComponentTable<Lamp>, so a component
// whose table lists private state names it a friend
// (`friend struct ComponentTable<Lamp>;`) and the state stays private to
// everything else.

template <class T>
struct ComponentTable {
    static const bool registered;
};
