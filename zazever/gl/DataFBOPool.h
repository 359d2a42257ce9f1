#pragma once
// DataFBOPool: the show's frame-buffer objects by alias (VLMZazever::fboDataPool), also kept
// in the order they were added. The resource definition adds them; effects get their targets
// from it; the frame loop calls clearDirtyFBOs once per frame. Owns its FBOs, so it must be
// deleted while the GL context is current.
#include "zazever/base/DataPool.h"

#include <map>
#include <string>
#include <vector>

class FBO;

class DataFBOPool : public DataPool {
public:
    DataFBOPool();
    ~DataFBOPool() override;

    bool fboExists(const std::string& alias) const;
    // The FBO under the alias; for an alias the pool lacks prints
    // "FBO::getFBO(<alias>) cannot find the requested VBO" and yields null.
    FBO* getFBO(const std::string& alias) const;
    // Takes ownership and appends FBO and alias to the lists of adding order (a repeated alias
    // stands there twice). A different FBO stored under the alias before is deleted, and the
    // list places that held it hold the new one.
    void addFBO(const std::string& alias, FBO* fbo);

    // Clears (bindAndClear) every dirty FBO in alias order, then binds the screen; FBOs not
    // marked dirty keep their content.
    void clearDirtyFBOs();
    // Entry i of the adding-order lists; null or "" outside them.
    FBO* getFBOByIndex(int i) const;
    std::string getNameByIndex(int i) const;

    // Number of entries.
    int size() const override;
    // "FBOPool {\n", one "  alias = <FBO dump>\n" per entry, "}\n".
    std::string toString() const override;

private:
    std::map<std::string, FBO*> m_fbos;  // owned
    std::vector<FBO*> m_fboList;         // adding order; not owning (the map owns)
    std::vector<std::string> m_nameList; // adding order
};
