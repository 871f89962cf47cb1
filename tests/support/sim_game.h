#pragma once
// The whole game on the simulated backend: a virtual clock, scripted boxes
// and draws, no display. A test builds one, starts it and plays.
#include "field/program.h"
#include "host/forms_host.h"
#include "host/sim/sim_backend.h"

struct SimGame {
    host::sim::SimBackend sim;
    host::FormsHost host{sim};
    tumblewick::Program program{host};

    SimGame() { sim.Attach(host); }

    void Start() { host.Start(program.Description()); }
    tumblewick::Module1& m() { return program.module1(); }
    // The loaded field, without loading one.
    const tumblewick::Form1Controls* field() const {
        return static_cast<const tumblewick::Form1Controls*>(host.LoadedField());
    }
    const tumblewick::Form1Controls& f() const { return *field(); }
    bool ended() const { return host.Ended(); }
};
