// Parser: one pass from tokens to function prototypes.
#pragma once

#include "lua/llimits.h"
#include "lua/lobject.h"
#include "lua/lzio.h"

enum expkind {
  VVOID,       // no value
  VNIL,
  VTRUE,
  VFALSE,
  VK,          // info = index of constant
  VLOCAL,      // info = local register
  VUPVAL,      // info = index of upvalue
  VGLOBAL,     // info = index of the global's name constant
  VINDEXED,    // info = table register, aux = index register or constant
  VJMP,        // info = instruction pc
  VRELOCABLE,  // info = instruction pc
  VNONRELOC,   // info = result register
  VCALL        // info = result register
};

struct expdesc {
  expkind k;
  int info, aux;
  int t;  // patch list of "exit when true"
  int f;  // patch list of "exit when false"
};

struct BlockCnt;
struct LexState;

struct FuncState {
  Proto* f;
  Table* h;  // constant value -> index
  FuncState* prev;
  LexState* ls;
  lua_State* L;
  BlockCnt* bl;
  int pc;          // next position to code
  int lasttarget;  // pc of the last jump target
  int jpc;         // pending jumps to pc
  int freereg;
  int nk;
  int np;
  int nlocvars;
  int nactvar;
  expdesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];
};

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff);
